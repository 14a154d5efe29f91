#include "sample-qt/script_keys.h"

#include <array>
#include <utility>

#include "rtl/cp1252.h"

namespace sample_qt {
namespace {

// The keys that bear no character, by their virtual key.
constexpr std::array<std::pair<harness::KeyCode, Qt::Key>, 14> kNamedKeys{{
    {harness::VK_TAB, Qt::Key_Tab},       {harness::VK_RETURN, Qt::Key_Return},
    {harness::VK_ESCAPE, Qt::Key_Escape}, {harness::VK_BACK, Qt::Key_Backspace},
    {harness::VK_DELETE, Qt::Key_Delete}, {harness::VK_INSERT, Qt::Key_Insert},
    {harness::VK_LEFT, Qt::Key_Left},     {harness::VK_RIGHT, Qt::Key_Right},
    {harness::VK_UP, Qt::Key_Up},         {harness::VK_DOWN, Qt::Key_Down},
    {harness::VK_HOME, Qt::Key_Home},     {harness::VK_END, Qt::Key_End},
    {harness::VK_PRIOR, Qt::Key_PageUp},  {harness::VK_NEXT, Qt::Key_PageDown},
}};
constexpr int kFunctionKeys = 12;

Qt::Key QtKeyOf(harness::KeyCode vk, bool shift) {
  // Qt names a character key by the character it types: the upper-case letter, the
  // punctuation with Shift applied ('!' for Shift+1).
  if (const char c = harness::KeyCharacter(vk, shift))
    return Qt::Key(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  for (const auto& [code, key] : kNamedKeys)
    if (code == vk) return key;
  if (vk >= harness::VK_F1 && vk < harness::VK_F1 + kFunctionKeys)
    return Qt::Key(Qt::Key_F1 + int(vk - harness::VK_F1));
  return Qt::Key_unknown;  // a character no US key has: it arrives as its text alone
}

}  // namespace

QtKeystroke ToQtKeystroke(const harness::ScriptKey& key) {
  const bool shift = (key.mods & harness::MOD_SHIFT) != 0;
  QtKeystroke out;
  out.key = QtKeyOf(key.vk, shift);
  if (shift) out.modifiers |= Qt::ShiftModifier;
  if (key.mods & harness::MOD_CONTROL) out.modifiers |= Qt::ControlModifier;
  if (key.mods & harness::MOD_ALT) out.modifiers |= Qt::AltModifier;
  if (key.typed) out.text = QChar(char16_t(rtl::Cp1252ToUnicode(key.typed)));
  // Shift+Tab as X11 reports it: ISO_Left_Tab, which types nothing.
  if (out.key == Qt::Key_Tab && shift) {
    out.key = Qt::Key_Backtab;
    out.text.clear();
  }
  return out;
}

}  // namespace sample_qt
