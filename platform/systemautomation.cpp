#include "platform/automation.h"

namespace vexalo {
namespace {

// Linux has no automation servers: the thread initialises, and no program is ever found.
class NoAutomation final : public Automation {
public:
    Init initialise(quint32*) override { return Init::Ok; }
    void uninitialise() override {}
    bool isRegistered(const QString&) override { return false; }
    AutomationObject create(const QString&) override { return 0; }
    bool setProperty(AutomationObject, const QString&, const AutomationValue&) override { return false; }
    bool property(AutomationObject, const QString&, AutomationValue*) override { return false; }
    bool call(AutomationObject, const QString&, const QVector<AutomationValue>&, AutomationValue*) override
    {
        return false;
    }
    void release(AutomationObject) override {}
};

} // namespace

Automation& systemAutomation()
{
    static NoAutomation automation;
    return automation;
}

} // namespace vexalo
