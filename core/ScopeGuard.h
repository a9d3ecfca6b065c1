// Scope guards for a setting changed for the length of a call: whatever way
// the scope is left (return, break, exception), the old state comes back.
//
//   ValueSaver depth(gDepth, gDepth + 1);   // gDepth restored at scope end
//   ScopeExit done([&] { Close(file); });   // any restoring action
#pragma once

#include <utility>

// Saves a variable's value and writes it back when the scope ends.
template <class T>
class ValueSaver {
 public:
  explicit ValueSaver(T& place) : m_place(place), m_saved(place) {}
  // Saves the value, then sets the new one for the scope.
  ValueSaver(T& place, T value) : m_place(place), m_saved(place) { m_place = std::move(value); }
  ~ValueSaver() { m_place = std::move(m_saved); }
  ValueSaver(const ValueSaver&) = delete;
  ValueSaver& operator=(const ValueSaver&) = delete;

  const T& saved() const { return m_saved; }

 private:
  T& m_place;
  T m_saved;
};

// Runs an action when the scope ends, for state that is set through calls.
template <class F>
class ScopeExit {
 public:
  explicit ScopeExit(F action) : m_action(std::move(action)) {}
  ~ScopeExit() { m_action(); }
  ScopeExit(const ScopeExit&) = delete;
  ScopeExit& operator=(const ScopeExit&) = delete;

 private:
  F m_action;
};
