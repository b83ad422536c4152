#pragma once

#include <QString>

namespace vexalo {

// Word/WPS as the main window reaches them: the system's own layer unless a test installed another.
class OfficeLayer {
public:
    virtual ~OfficeLayer() = default;
    virtual bool isAvailable();
    virtual bool compare(const QString& left, const QString& right, QString* error);

    static OfficeLayer& current();
    // Puts layer (not owned; null: the system's) in force and returns the one it replaces.
    static OfficeLayer* install(OfficeLayer* layer);
};

} // namespace vexalo
