/*
 * Turns a Tortoise-style argument list into one TortoiseArgs. Arguments that exist as paths are
 * passed over; the others lose their prefix, are split at the first colon and have their name
 * matched against a table of text members, then against the three special options. A name that
 * matches nothing is dropped without an error, and a repeated option keeps its last value.
 */
#include "main/tortoiseargs.h"

#include <QFileInfo>

#include <utility>

namespace vexalo {
namespace {

// The options that carry a text, by name.
const std::pair<const char*, QString TortoiseArgs::*> textOptions[] = {
    {"base", &TortoiseArgs::base},           {"mine", &TortoiseArgs::mine},
    {"theirs", &TortoiseArgs::theirs},       {"merged", &TortoiseArgs::merged},
    {"diff", &TortoiseArgs::diff},           {"patchpath", &TortoiseArgs::patchpath},
    {"origfile", &TortoiseArgs::origfile},   {"modifiedfile", &TortoiseArgs::modifiedfile},
    {"outfile", &TortoiseArgs::outfile},
};

} // namespace

TortoiseArgs parseTortoiseArgs(const QStringList& arguments)
{
    TortoiseArgs args;
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        // "/readonly" or "/diff" may well be a path on this system.
        if (QFileInfo::exists(argument))
            continue;
        QString rest = argument;
        if (rest.startsWith(QLatin1String("--")))
            rest.remove(0, 2);
        else if (rest.startsWith(QLatin1Char('/')) || rest.startsWith(QLatin1Char('-')))
            rest.remove(0, 1);

        // Only the first colon splits, so "/base:C:\a.txt" gives "base" and "C:\a.txt". A colon in
        // first place does not split at all.
        const int colon = rest.indexOf(QLatin1Char(':'));
        QString name = colon >= 1 ? rest.left(colon) : rest;
        QString value = colon >= 1 ? rest.mid(colon + 1).trimmed() : QString();
        name = name.toLower();
        // The size test spares a value that is one lone quotation mark, which both starts and ends
        // with it.
        if (value.size() > 1 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);

        QString* field = nullptr;
        for (const auto& text : textOptions) {
            if (name == QLatin1String(text.first))
                field = &(args.*text.second);
        }
        if (field) {
            *field = value;
        } else if (name == QLatin1String("createunifieddiff")) {
            args.createUnifiedDiff = true;
        } else if (name == QLatin1String("readonly")) {
            args.readOnly = true;
        } else if (name == QLatin1String("line")) {
            bool ok = false;
            const int line = value.toInt(&ok, 10);
            // A missing or non-decimal number gives 0, the same as no line option.
            args.line = ok ? line : 0;
        } else {
            continue;
        }
        args.tortoiseMode = true;
    }
    return args;
}

} // namespace vexalo
