#pragma once
// The runtime's notification: a list of handlers, each bound to an object and one of its member
// functions taking (sender, argument). A pair is added once; raising a notification walks a copy
// of the list and calls each handler of the copy for every occurrence of it in the live list, so
// handlers removed while it runs are not called afterwards and handlers added while it runs wait
// for the next one. Handlers are shared between the live list and the copies, so a removed
// handler's address is never reused while a notification still walks its copy. Main thread only.

#include <memory>

#include "ui/runtime/Array.h"

namespace Dodov {

template <class T>
class IFunctor {
public:
    virtual ~IFunctor() = default;
    virtual void operator()(void* sender, T argument) = 0;
    // The object and member function this handler stands for are those of `other`.
    virtual bool SameAs(const void* object, const void* method, const void* type) const = 0;
};

template <class C, class T>
class Functor final : public IFunctor<T> {
public:
    using Method = void (C::*)(void*, T);

    Functor(C* object, Method method) : mObject(object), mMethod(method) {}

    void operator()(void* sender, T argument) override {
        if (mObject != nullptr && mMethod != nullptr) {
            (mObject->*mMethod)(sender, argument);
        }
    }
    bool SameAs(const void* object, const void* method, const void* type) const override {
        return type == TypeKey() && object == mObject &&
               *static_cast<const Method*>(method) == mMethod;
    }
    // One address per Functor instantiation, so member pointers of different classes are never
    // compared with each other.
    static const void* TypeKey() {
        static const char key = 0;
        return &key;
    }

private:
    C* mObject;
    Method mMethod;
};

template <class T>
class Event {
public:
    using Handler = std::shared_ptr<IFunctor<T>>;

    template <class C>
    void AddHandler(C* object, void (C::*method)(void*, T)) {
        if (Find(object, method) >= 0) {
            return;
        }
        mHandlers.Add(std::make_shared<Functor<C, T>>(object, method));
    }

    template <class C>
    void RemoveHandler(C* object, void (C::*method)(void*, T)) {
        const int64_t at = Find(object, method);
        if (at >= 0) {
            mHandlers.RemoveAt(static_cast<uint32_t>(at));
        }
    }

    void operator()(void* sender, T argument) {
        const Array<Handler> snapshot(mHandlers);
        for (const Handler& handler : snapshot) {
            for (uint32_t i = 0; i < mHandlers.Count(); ++i) {
                if (mHandlers[i] == handler) {
                    (*handler)(sender, argument);
                }
            }
        }
    }

    uint32_t GetHandlerCount() const { return mHandlers.Count(); }
    void Clear() { mHandlers.Release(); }

private:
    template <class C>
    int64_t Find(C* object, void (C::*method)(void*, T)) const {
        using Method = void (C::*)(void*, T);
        const Method key = method;
        for (uint32_t i = 0; i < mHandlers.Count(); ++i) {
            if (mHandlers[i]->SameAs(object, &key, Functor<C, T>::TypeKey())) {
                return i;
            }
        }
        return -1;
    }

    Array<Handler> mHandlers;
};

}  // namespace Dodov
