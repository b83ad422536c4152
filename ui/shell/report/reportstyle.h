#pragma once

#include <QString>

namespace vexalo {

// The style sheet both reports carry in their head.
QString reportStyleSheet();

// The page up to and including the opening of the content column, with title in the head.
QString reportPageStart(const QString& title);
// The end of the page after the content column.
QString reportPageEnd();

// The colour legend both reports show above their side-by-side views.
QString reportLegendHtml();

} // namespace vexalo
