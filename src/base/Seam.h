#pragma once
// A seam: the one implementation of an interface through which the core
// asks or shows something (a message box, a dialog, the wait cursor). The
// program plugs the Qt implementations in at start-up; tests plug in their
// own. Nothing is plugged in until then.

#include <utility>

template <typename Interface>
class TSeam
{
public:
    // Plugs Implementation in (null: none) and returns the one it replaces.
    static Interface *Set(Interface *implementation) { return std::exchange(s_current, implementation); }
    // The implementation plugged in; null when there is none.
    [[nodiscard]] static Interface *Get() { return s_current; }

private:
    static inline Interface *s_current = nullptr;
};

// Plugs an implementation in for the lifetime of the object, then puts back
// the one it replaced.
template <typename Interface>
class TSeamScope
{
public:
    explicit TSeamScope(Interface *implementation) : m_previous(TSeam<Interface>::Set(implementation)) {}
    ~TSeamScope() { TSeam<Interface>::Set(m_previous); }
    TSeamScope(const TSeamScope &) = delete;
    TSeamScope &operator=(const TSeamScope &) = delete;

private:
    Interface *m_previous;
};
