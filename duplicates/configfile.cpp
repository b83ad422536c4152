/*
 * Converts a duplicate-search configuration to JSON text and back. Both directions walk the same
 * kMembers table, so a list added there is written and read alike.
 */
#include "duplicates/configfile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vexalo::dupdetect {
namespace {

const QString kTypeKey = QStringLiteral("$type");
// Written to every file but not compared on reading, so an object with another tag or none is
// still accepted.
const QString kTypeTag = QStringLiteral("Plovana.DuplicateDetectFilesConfig, Fenwarp");

// Pairs a JSON key with a pointer to the member it fills; config.*m.list reaches the list in
// whichever object is at hand.
struct ListMember {
    const char* key;
    QStringList DuplicateDetectFilesConfig::*list;
};

// In the order of the file; QJsonObject keeps its keys sorted, which gives the same order.
const ListMember kMembers[] = {
    {"excludeImageList", &DuplicateDetectFilesConfig::excludeImageList},
    {"excludeTxtList", &DuplicateDetectFilesConfig::excludeTxtList},
    {"lImageList", &DuplicateDetectFilesConfig::lImageList},
    {"lTxtList", &DuplicateDetectFilesConfig::lTxtList},
    {"rImageList", &DuplicateDetectFilesConfig::rImageList},
    {"rTxtList", &DuplicateDetectFilesConfig::rTxtList},
};

} // namespace

QString configToJson(const DuplicateDetectFilesConfig& config)
{
    QJsonObject object;
    object.insert(kTypeKey, kTypeTag);
    for (const ListMember& m : kMembers)
        object.insert(QLatin1String(m.key), QJsonArray::fromStringList(config.*m.list));
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented));
}

bool configFromJson(const QString& json, DuplicateDetectFilesConfig* out)
{
    if (!out)
        return false;
    // The mark has to go before parsing, as the JSON parser would meet it as a stray character.
    const QString text = json.startsWith(QChar(0xFEFF)) ? json.mid(1) : json;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject object = doc.object();
    // Starts from a fresh object, so lists that *out held before do not survive when their keys
    // are missing.
    DuplicateDetectFilesConfig config;
    for (const ListMember& m : kMembers)
        config.*m.list = jsonStringArray(object.value(QLatin1String(m.key)));
    *out = config;
    return true;
}

QStringList jsonStringArray(const QJsonValue& value)
{
    QStringList list;
    if (!value.isArray())
        return list;
    const QJsonArray array = value.toArray();
    for (const QJsonValue& element : array) {
        // Elements of other types are dropped, not turned into empty strings: ["a", 1, "b"] gives
        // a, b.
        if (element.isString())
            list << element.toString();
    }
    return list;
}

} // namespace vexalo::dupdetect
