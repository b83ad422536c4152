#pragma once

#include <QString>
#include <QVector>

namespace vexalo {

// An object of an automation server, by reference; 0 is none. Whoever is given one releases it.
using AutomationObject = quintptr;

// An argument or result of a late-bound call.
struct AutomationValue {
    enum class Kind { Empty, Bool, Int, String, Object };
    Kind kind = Kind::Empty;
    bool boolValue = false;
    int intValue = 0;
    QString stringValue;
    AutomationObject object = 0;

    static AutomationValue fromBool(bool value);
    static AutomationValue fromInt(int value);
    static AutomationValue fromString(const QString& value);
    static AutomationValue fromObject(AutomationObject value);

    // The object this value holds, or 0.
    AutomationObject asObject() const { return kind == Kind::Object ? object : 0; }
};

// Late-bound automation of programs that serve objects by ProgID (on Windows: COM and IDispatch,
// names resolved before each call, positional arguments passed in their natural order here).
// Calls run on the calling thread and block it.
class Automation {
public:
    enum class Init { Ok, ChangedMode, Failed };

    virtual ~Automation() = default;

    // Prepares the calling thread (an apartment-threaded apartment). ChangedMode: the thread
    // already runs in another mode, which serves as well and must not be undone. Failed: *code
    // holds the result code.
    virtual Init initialise(quint32* code) = 0;
    // Undoes an initialise that gave Ok.
    virtual void uninitialise() = 0;
    // Whether a program is registered under progId; starts nothing.
    virtual bool isRegistered(const QString& progId) = 0;
    // The application object of a local server program; 0 when it cannot be created.
    virtual AutomationObject create(const QString& progId) = 0;
    virtual bool setProperty(AutomationObject object, const QString& name, const AutomationValue& value) = 0;
    virtual bool property(AutomationObject object, const QString& name, AutomationValue* result) = 0;
    // Calls a method; false when the name cannot be resolved or the call fails. An object in
    // *result is the caller's to release; with a null result the automation releases it.
    virtual bool call(AutomationObject object, const QString& name, const QVector<AutomationValue>& arguments,
                      AutomationValue* result) = 0;
    virtual void release(AutomationObject object) = 0;
};

// The automation of this system. On Linux there is none: nothing is registered, nothing created.
Automation& systemAutomation();

} // namespace vexalo
