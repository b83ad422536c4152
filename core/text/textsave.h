#pragma once

#include "core/text/textformat.h"

#include <QString>

namespace vexalo {

// What saveText lets through that would change the file's content beyond the edit.
struct SaveTextOptions {
    bool acceptLossyDecode = false;  // the text was decoded with losses (format.lossless() is false)
    bool acceptUnwritable = false;   // the encoding cannot write every character (a replacement is written)
};

enum class SaveTextFailure { None, LossyDecode, Unwritable, Write };

struct SaveTextResult {
    bool ok = false;
    SaveTextFailure failure = SaveTextFailure::None;
    QString errorText;
    int unwritableAt = -1;  // Unwritable: index, line and column (0-based) of the first such character
    int line = -1;
    int column = -1;
    TextFormat format;  // after a save: the format of the text as the file now holds it
};

// Writes an LF-only text to path in format (which describes this text: see formatForEdit), through
// a temporary file renamed over the old one. Refuses, writing nothing, a text decoded with losses
// and a character the encoding cannot write, unless options accept them.
SaveTextResult saveText(const QString& path, const QString& text, const TextFormat& format,
                        const SaveTextOptions& options = SaveTextOptions());

} // namespace vexalo
