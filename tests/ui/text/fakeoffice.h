#pragma once

#include "platform/automation.h"

#include <QSet>
#include <QStringList>

namespace vexalo::test {

// An automation where the programs named in `registered` are there but none can be started:
// every comparison fails, with the platform layer's own message. `created` lists the attempts.
class UnstartableOffice : public Automation {
public:
    QSet<QString> registered;
    QStringList created;

    Init initialise(quint32*) override { return Init::Ok; }
    void uninitialise() override {}
    bool isRegistered(const QString& progId) override { return registered.contains(progId); }
    AutomationObject create(const QString& progId) override
    {
        created << progId;
        return 0;
    }
    bool setProperty(AutomationObject, const QString&, const AutomationValue&) override { return false; }
    bool property(AutomationObject, const QString&, AutomationValue*) override { return false; }
    bool call(AutomationObject, const QString&, const QVector<AutomationValue>&, AutomationValue*) override
    {
        return false;
    }
    void release(AutomationObject) override {}
};

} // namespace vexalo::test
