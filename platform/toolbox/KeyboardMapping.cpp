/*
 * Translates between host keys and Mac keys through one table, kTable, which is scanned from the
 * top on every lookup. macKeyFor gives a key's code, characters and modifier bit; macCharFor
 * builds on it to pick the plain or shifted character; hostKeyForChar reads the same table
 * backwards, from character to key. Nothing is stored between calls, so a key added to the table
 * is known to all three at once.
 */
#include "platform/toolbox/KeyboardMapping.h"

#include "platform/toolbox/MacKeyCodes.h"

namespace platform {

namespace {

struct Entry {
  HostKey key;
  MacKey mac;
};

// Modifier bit 0 marks a key that types, and hostKeyForChar depends on that to tell these entries
// from modifier keys. The casts keep the character's byte value where char is signed.
constexpr MacKey typing(uint8_t code, char plain, char shifted) {
  return MacKey{true, code, uint8_t(plain), uint8_t(shifted), 0};
}
// Both characters stay 0, so macCharFor reports that Shift or Command by itself types nothing.
constexpr MacKey modifierKey(uint8_t code, EventModifiers bit) { return MacKey{true, code, 0, 0, bit}; }

// Order matters where entries share a character, because the reverse lookup takes the first match:
// F1 to F12 all type character 16, so that character comes back as F1. Each host key needs just
// one entry, as macKeyFor would stop at the first and not reach a second one.
constexpr Entry kTable[] = {
    {HostKey::A, typing(kVK_ANSI_A, 'a', 'A')},
    {HostKey::B, typing(kVK_ANSI_B, 'b', 'B')},
    {HostKey::C, typing(kVK_ANSI_C, 'c', 'C')},
    {HostKey::D, typing(kVK_ANSI_D, 'd', 'D')},
    {HostKey::E, typing(kVK_ANSI_E, 'e', 'E')},
    {HostKey::F, typing(kVK_ANSI_F, 'f', 'F')},
    {HostKey::G, typing(kVK_ANSI_G, 'g', 'G')},
    {HostKey::H, typing(kVK_ANSI_H, 'h', 'H')},
    {HostKey::I, typing(kVK_ANSI_I, 'i', 'I')},
    {HostKey::J, typing(kVK_ANSI_J, 'j', 'J')},
    {HostKey::K, typing(kVK_ANSI_K, 'k', 'K')},
    {HostKey::L, typing(kVK_ANSI_L, 'l', 'L')},
    {HostKey::M, typing(kVK_ANSI_M, 'm', 'M')},
    {HostKey::N, typing(kVK_ANSI_N, 'n', 'N')},
    {HostKey::O, typing(kVK_ANSI_O, 'o', 'O')},
    {HostKey::P, typing(kVK_ANSI_P, 'p', 'P')},
    {HostKey::Q, typing(kVK_ANSI_Q, 'q', 'Q')},
    {HostKey::R, typing(kVK_ANSI_R, 'r', 'R')},
    {HostKey::S, typing(kVK_ANSI_S, 's', 'S')},
    {HostKey::T, typing(kVK_ANSI_T, 't', 'T')},
    {HostKey::U, typing(kVK_ANSI_U, 'u', 'U')},
    {HostKey::V, typing(kVK_ANSI_V, 'v', 'V')},
    {HostKey::W, typing(kVK_ANSI_W, 'w', 'W')},
    {HostKey::X, typing(kVK_ANSI_X, 'x', 'X')},
    {HostKey::Y, typing(kVK_ANSI_Y, 'y', 'Y')},
    {HostKey::Z, typing(kVK_ANSI_Z, 'z', 'Z')},
    {HostKey::Digit0, typing(kVK_ANSI_0, '0', ')')},
    {HostKey::Digit1, typing(kVK_ANSI_1, '1', '!')},
    {HostKey::Digit2, typing(kVK_ANSI_2, '2', '@')},
    {HostKey::Digit3, typing(kVK_ANSI_3, '3', '#')},
    {HostKey::Digit4, typing(kVK_ANSI_4, '4', '$')},
    {HostKey::Digit5, typing(kVK_ANSI_5, '5', '%')},
    {HostKey::Digit6, typing(kVK_ANSI_6, '6', '^')},
    {HostKey::Digit7, typing(kVK_ANSI_7, '7', '&')},
    {HostKey::Digit8, typing(kVK_ANSI_8, '8', '*')},
    {HostKey::Digit9, typing(kVK_ANSI_9, '9', '(')},
    {HostKey::Minus, typing(kVK_ANSI_Minus, '-', '_')},
    {HostKey::Equals, typing(kVK_ANSI_Equal, '=', '+')},
    {HostKey::LeftBracket, typing(kVK_ANSI_LeftBracket, '[', '{')},
    {HostKey::RightBracket, typing(kVK_ANSI_RightBracket, ']', '}')},
    {HostKey::Backslash, typing(kVK_ANSI_Backslash, '\\', '|')},
    {HostKey::Semicolon, typing(kVK_ANSI_Semicolon, ';', ':')},
    {HostKey::Quote, typing(kVK_ANSI_Quote, '\'', '"')},
    {HostKey::Comma, typing(kVK_ANSI_Comma, ',', '<')},
    {HostKey::Period, typing(kVK_ANSI_Period, '.', '>')},
    {HostKey::Slash, typing(kVK_ANSI_Slash, '/', '?')},
    {HostKey::Grave, typing(kVK_ANSI_Grave, '`', '~')},
    {HostKey::Space, typing(kVK_Space, ' ', ' ')},
    {HostKey::Return, typing(kVK_Return, kReturnCharCode, kReturnCharCode)},
    {HostKey::KeypadEnter, typing(kVK_ANSI_KeypadEnter, kEnterCharCode, kEnterCharCode)},
    {HostKey::Tab, typing(kVK_Tab, kTabCharCode, kTabCharCode)},
    {HostKey::Escape, typing(kVK_Escape, kEscapeCharCode, kEscapeCharCode)},
    {HostKey::Backspace, typing(kVK_Delete, kBackspaceCharCode, kBackspaceCharCode)},
    {HostKey::Delete, typing(kVK_ForwardDelete, kDeleteCharCode, kDeleteCharCode)},
    {HostKey::Insert, typing(kVK_Help, kHelpCharCode, kHelpCharCode)},
    {HostKey::Left, typing(kVK_LeftArrow, kLeftArrowCharCode, kLeftArrowCharCode)},
    {HostKey::Right, typing(kVK_RightArrow, kRightArrowCharCode, kRightArrowCharCode)},
    {HostKey::Up, typing(kVK_UpArrow, kUpArrowCharCode, kUpArrowCharCode)},
    {HostKey::Down, typing(kVK_DownArrow, kDownArrowCharCode, kDownArrowCharCode)},
    {HostKey::Home, typing(kVK_Home, kHomeCharCode, kHomeCharCode)},
    {HostKey::End, typing(kVK_End, kEndCharCode, kEndCharCode)},
    {HostKey::PageUp, typing(kVK_PageUp, kPageUpCharCode, kPageUpCharCode)},
    {HostKey::PageDown, typing(kVK_PageDown, kPageDownCharCode, kPageDownCharCode)},
    {HostKey::F1, typing(kVK_F1, kFunctionKeyCharCode, kFunctionKeyCharCode)},
    {HostKey::F2, typing(kVK_F2, kFunctionKeyCharCode, kFunctionKeyCharCode)},
    {HostKey::F3, typing(kVK_F3, kFunctionKeyCharCode, kFunctionKeyCharCode)},
    {HostKey::F4, typing(kVK_F4, kFunctionKeyCharCode, kFunctionKeyCharCode)},
    {HostKey::F5, typing(kVK_F5, kFunctionKeyCharCode, kFunctionKeyCharCode)},
    {HostKey::F6, typing(kVK_F6, kFunctionKeyCharCode, kFunctionKeyCharCode)},
    {HostKey::F7, typing(kVK_F7, kFunctionKeyCharCode, kFunctionKeyCharCode)},
    {HostKey::F8, typing(kVK_F8, kFunctionKeyCharCode, kFunctionKeyCharCode)},
    {HostKey::F9, typing(kVK_F9, kFunctionKeyCharCode, kFunctionKeyCharCode)},
    {HostKey::F10, typing(kVK_F10, kFunctionKeyCharCode, kFunctionKeyCharCode)},
    {HostKey::F11, typing(kVK_F11, kFunctionKeyCharCode, kFunctionKeyCharCode)},
    {HostKey::F12, typing(kVK_F12, kFunctionKeyCharCode, kFunctionKeyCharCode)},
    {HostKey::LeftShift, modifierKey(kVK_Shift, shiftKey)},
    {HostKey::RightShift, modifierKey(kVK_Shift, shiftKey)},
    {HostKey::LeftCtrl, modifierKey(kVK_Command, cmdKey)},
    {HostKey::RightCtrl, modifierKey(kVK_Command, cmdKey)},
    {HostKey::LeftAlt, modifierKey(kVK_Option, optionKey)},
    {HostKey::RightAlt, modifierKey(kVK_Option, optionKey)},
    {HostKey::LeftSuper, modifierKey(kVK_Control, controlKey)},
    {HostKey::RightSuper, modifierKey(kVK_Control, controlKey)},
    {HostKey::CapsLock, modifierKey(kVK_CapsLock, alphaLock)},
};

}  // namespace

// A key without an entry, HostKey::None included, comes back as a default MacKey with valid false.
// Callers that use the code must test valid first, because the default code 0 is also the code of
// the A key.
MacKey macKeyFor(HostKey key) {
  for (const Entry& e : kTable)
    if (e.key == key) return e.mac;
  return MacKey{};
}

uint8_t macCharFor(HostKey key, EventModifiers modifiers) {
  const MacKey k = macKeyFor(key);
  // Caps Lock counts for letters only, judged by the unshifted character: with Caps Lock alone, A
  // types 'A' but 1 still types '1'. Shift and Caps Lock together also give 'A', since either one
  // is enough. An unmapped key has both characters 0 and so types 0.
  const bool letter = k.plain >= 'a' && k.plain <= 'z';
  const bool shift = (modifiers & shiftKey) || (letter && (modifiers & alphaLock));
  return shift ? k.shifted : k.plain;
}

// Matches both characters of a key, so '1' and '!' both give Digit1 and the caller has to work out
// Shift itself. Modifier entries are passed over because their characters are 0; without that
// test, character 0 would come back as LeftShift instead of None.
HostKey hostKeyForChar(uint8_t macChar) {
  for (const Entry& e : kTable)
    if (e.mac.modifier == 0 && (e.mac.plain == macChar || e.mac.shifted == macChar)) return e.key;
  return HostKey::None;
}

}  // namespace platform
