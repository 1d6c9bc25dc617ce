#pragma once

#include <type_traits>
#include <utility>

// One column member of a table recordset. Besides its value it knows how it
// got that value: reset to the column's unset value, loaded from the current
// row, or assigned by the caller. An UPDATE writes exactly the assigned
// members, so that 0, 0.0, negative values and the unset values themselves
// can be written like any other.
//
// A member reads as its value (int n = rs.m_Dia; QString s = rs.m_Nome) and its
// methods are reached through -> (rs.m_Nome->trimmed()).
template <class T> class COrvoField {
public:
    enum EState { Unset, Loaded, Assigned };

    COrvoField() = default;
    explicit COrvoField(const T& value) : m_value(value) {}
    COrvoField(const COrvoField&) = default;

    // Assigning a member (from a value or from another member) marks it assigned.
    COrvoField& operator=(const T& value) {
        m_value = value;
        m_state = Assigned;
        return *this;
    }
    COrvoField& operator=(const COrvoField& other) {
        if (this != &other) {
            m_value = other.m_value;
            m_state = Assigned;
        }
        return *this;
    }
    template <class U>
    requires(std::is_assignable_v<T&, U&&> && !std::is_same_v<std::decay_t<U>, COrvoField>) COrvoField&
    operator=(U&& value) {
        m_value = std::forward<U>(value);
        m_state = Assigned;
        return *this;
    }

    operator const T&() const { return m_value; }
    const T& Value() const { return m_value; }
    const T* operator->() const { return &m_value; }
    const T& operator*() const { return m_value; }

    EState GetState() const { return m_state; }
    bool IsAssigned() const { return m_state == Assigned; }
    bool IsLoaded() const { return m_state == Loaded; }

    // Used by the recordset: a value read from the row, the unset value, or a
    // copy that keeps the other member's state.
    void Load(const T& value) {
        m_value = value;
        m_state = Loaded;
    }
    void Reset(const T& unset) {
        m_value = unset;
        m_state = Unset;
    }
    void CopyState(const COrvoField& other) {
        m_value = other.m_value;
        m_state = other.m_state;
    }

    friend bool operator==(const COrvoField& a, const T& b) { return a.m_value == b; }
    friend bool operator!=(const COrvoField& a, const T& b) { return !(a.m_value == b); }
    friend bool operator==(const COrvoField& a, const COrvoField& b) { return a.m_value == b.m_value; }
    friend bool operator!=(const COrvoField& a, const COrvoField& b) { return !(a.m_value == b.m_value); }

private:
    T m_value{};
    EState m_state = Unset;
};
