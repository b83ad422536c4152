/*
 * Builds the tagged values for late-bound calls: each factory sets the kind and the field that
 * belongs to it, and leaves the rest at their defaults.
 */
#include "platform/automation.h"

namespace vexalo {

AutomationValue AutomationValue::fromBool(bool value)
{
    AutomationValue v;
    v.kind = Kind::Bool;
    v.boolValue = value;
    return v;
}

AutomationValue AutomationValue::fromInt(int value)
{
    AutomationValue v;
    v.kind = Kind::Int;
    v.intValue = value;
    return v;
}

AutomationValue AutomationValue::fromString(const QString& value)
{
    AutomationValue v;
    v.kind = Kind::String;
    v.stringValue = value;
    return v;
}

AutomationValue AutomationValue::fromObject(AutomationObject value)
{
    AutomationValue v;
    v.kind = Kind::Object;
    // Stores the bare reference; no count is raised here.
    v.object = value;
    return v;
}

} // namespace vexalo
