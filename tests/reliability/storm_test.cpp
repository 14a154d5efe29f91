// A storm of random input through the sample's main window on the offscreen display: keys of
// every kind, typed characters of all 256 byte values, clicks anywhere, pastes of random bytes
// up to 100 KB, focus moves and application switches. After every event the form's invariants
// are checked:
//   - no exception reached the application (no message box opened) and the window is up;
//   - every field without the focus shows the display text of its text under its pattern, in
//     the colour of that value's sign (a field's text is what it held when it lost the focus);
//   - Balance, without the focus, shows Amount plus Discount as the sample adds them;
//   - the global memory account holds exactly one block per live edit window;
// and at the end, freeing the form leaves no block behind (the sanitizer build adds leak and
// memory-error checks of its own).
//
// COINFOLD_STORM_SEED repeats a run (the seed is printed at the start and with any failure);
// COINFOLD_STORM_EVENTS sets the number of events.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "harness/script_parser.h"
#include "coinfold/amount_field_text.h"
#include "coinfold/amount_text.h"
#include "display/offscreen.h"
#include "rtl/extended.h"
#include "rtl/float_format.h"
#include "rtl/locale.h"
#include "sample/Unit1.h"
#include "vcl/vcl.h"
#include "win/win.h"

namespace {

using coinfold::TCoinfold;

#if defined(__SANITIZE_ADDRESS__)
constexpr long kDefaultEvents = 30000;  // the sanitizers slow every event down many times
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kDefaultEvents = 30000;
#else
constexpr long kDefaultEvents = 100000;
#endif
#else
constexpr long kDefaultEvents = 100000;
#endif

constexpr std::size_t kLargestPaste = 100 * 1024;

std::uint64_t SeedFromEnvironment() {
  if (const char* s = std::getenv("COINFOLD_STORM_SEED")) return std::strtoull(s, nullptr, 0);
  return std::random_device{}() * 0x100000000ull + std::random_device{}();
}

long EventsFromEnvironment() {
  if (const char* s = std::getenv("COINFOLD_STORM_EVENTS")) return std::strtol(s, nullptr, 0);
  return kDefaultEvents;
}

// Key names as scripts write them, so that the storm presses the keys a person presses.
const std::vector<std::string> kKeyNames = {
    "Tab",           "shift+Tab",      "Return",      "Escape",       "BackSpace",
    "Delete",        "Insert",         "Left",        "Right",        "Up",
    "Down",          "Home",           "End",         "Prior",        "Next",
    "shift+Home",    "shift+End",      "shift+Left",  "shift+Right",  "shift+Insert",
    "ctrl+Insert",   "shift+Delete",   "ctrl+z",      "ctrl+v",       "ctrl+c",
    "ctrl+x",        "ctrl+a",         "ctrl+Left",   "ctrl+Right",   "ctrl+Home",
    "ctrl+End",      "alt+a",          "alt+Tab",     "F1",           "F10",
    "F12",           "space",          "minus",       "period",       "shift+Up",
    "shift+Down",    "ctrl+BackSpace", "ctrl+Return", "shift+Return", "ctrl+Delete",
    "alt+BackSpace", "shift+space"};

// Characters an amount is made of come up more often than their share of the byte values.
constexpr std::string_view kAmountCharacters = "0123456789.,-()$ ";

class Storm : public ::testing::Test {
 protected:
  void SetUp() override {
    win::ResetWindowSystem();
    win::SetDisplay(&display_);
    rtl::DecimalSeparator = '.';
    rtl::ThousandSeparator = ',';
    win::SetMessageBoxObserver([this](const std::string& caption, const std::string& text) {
      boxes_.push_back(caption + "\t" + text);
    });
    for (const std::string& name : kKeyNames) {
      harness::ScriptKey key;
      std::string error;
      ASSERT_TRUE(harness::ParseKeyName(name, key, error)) << name << ": " << error;
      keys_.push_back({name, key});
    }
  }

  // Builds and shows the sample's main window; FAIL_ALLOC > 0 makes that global allocation
  // (counted from here) fail.
  void StartForm(int fail_alloc = 0) {
    win::FailGlobalAlloc(fail_alloc);
    injected_failures_ = fail_alloc > 0 ? 1 : 0;
    vcl::Application->CreateForm(Form1);
    ASSERT_NE(Form1, nullptr);
    Form1->Show();
    vcl::Application->ProcessMessages();
    fields_ = {Form1->Coinfold1, Form1->Coinfold2, Form1->Coinfold3};
    for (TCoinfold* f : fields_) source_.push_back(f->Text());
    // The text a field is left with is what it holds as its OnExit fires (the focus may pass
    // through a field within one event: a held Tab).
    vcl::SetEventTracer([this](const vcl::TComponent& c, const char* event) {
      if (std::string_view(event) != "OnExit") return;
      for (std::size_t i = 0; i < fields_.size(); ++i)
        if (&c == fields_[i]) source_[i] = fields_[i]->Text();
    });
  }

  void TearDown() override {
    rtl::DecimalSeparator = '.';
    rtl::ThousandSeparator = ',';
    vcl::SetEventTracer({});
    win::SetMessageBoxObserver({});
    vcl::Application->Reset();
    Form1 = nullptr;
    win::ResetWindowSystem();
  }

  // ---- The events ------------------------------------------------------------------------
  // N random bytes; half the time without NUL, which ends a clipboard text, so that long
  // pastes reach the edit window's limit.
  std::string RandomBytes(std::size_t n) {
    std::string s(n, '\0');
    const bool amount_like = rng_() % 2 == 0;
    const unsigned lowest = rng_() % 2;
    for (char& c : s)
      c = amount_like && rng_() % 4 != 0 ? kAmountCharacters[rng_() % kAmountCharacters.size()]
                                         : char(lowest + rng_() % (256 - lowest));
    return s;
  }

  // Key down (REPEATS times, as a held key repeats) and key up.
  void PressKey(const harness::ScriptKey& k, int repeats = 1) {
    for (int i = 0; i < repeats; ++i) win::InputKeyDown(k.vk, k.mods, k.typed);
    win::InputKeyUp(k.vk, k.mods);
  }

  // A keystroke typing byte C (0 reaches the window as a bare character message).
  void TypeByte(unsigned char c) {
    if (c == 0) {
      if (win::HWND focus = win::GetFocus()) win::PostMessage(focus, win::WM_CHAR, 0, 0);
      return;
    }
    harness::ScriptKey key;
    if (!harness::KeyForCharacter(c, key)) key = harness::ScriptKey{0xDF, 0, c};  // an OEM key
    key.typed = c;
    PressKey(key);
  }

  void Click(win::POINT p) {
    const win::UINT mods = rng_() % 8 == 0 ? win::MOD_SHIFT : 0;
    win::InputMouse(Form1->Handle(), p, win::MouseAction::Move, mods);
    win::InputMouse(Form1->Handle(), p, win::MouseAction::LeftDown, mods);
    if (rng_() % 4 == 0) {  // a drag
      const win::POINT q{p.x + int(rng_() % 200) - 100, p.y + int(rng_() % 20) - 10};
      win::InputMouse(Form1->Handle(), q, win::MouseAction::Move, mods);
      p = q;
    }
    win::InputMouse(Form1->Handle(), p, win::MouseAction::LeftUp, mods);
  }

  std::string NextEvent() {
    std::ostringstream what;
    const unsigned kind = rng_() % 100;
    if (kind < 8) {  // any virtual key with any modifiers (not Alt+F4, which closes the window)
      const win::UINT vk = 1 + rng_() % 254, mods = rng_() % 8;
      if (vk == win::VK_F4 && (mods & win::MOD_ALT)) return NextEvent();
      PressKey(harness::ScriptKey{vk, mods, 0});
      what << "virtual key " << vk << " with modifiers " << mods;
    } else if (kind < 30) {  // a named key
      const auto& [name, key] = keys_[rng_() % keys_.size()];
      const int repeats = rng_() % 10 == 0 ? 2 + int(rng_() % 4) : 1;
      PressKey(key, repeats);
      what << "key " << name << (repeats > 1 ? " held for " + std::to_string(repeats) : "");
    } else if (kind < 65) {  // a typed character, any byte value
      const unsigned char c = rng_() % 2 ? static_cast<unsigned char>(rng_() % 256)
                                         : kAmountCharacters[rng_() % kAmountCharacters.size()];
      TypeByte(c);
      what << "type byte " << int(c);
    } else if (kind < 80) {  // a click anywhere in (or just outside) the client area
      const win::RECT r = win::GetClientRect(Form1->Handle());
      const win::POINT p{int(rng_() % (r.right + 40)) - 20, int(rng_() % (r.bottom + 40)) - 20};
      Click(p);
      what << "click " << p.x << "," << p.y;
    } else if (kind < 88) {  // a click on a control: a focus move or a button
      std::array<vcl::TControl*, 7> targets = {fields_[0],     fields_[1],     fields_[2],
                                               Form1->Button1, Form1->Button2, Form1->Button3,
                                               Form1->ListBox1};
      vcl::TControl* c = targets[rng_() % targets.size()];
      Click({c->Left() + c->Width() / 2, c->Top() + c->Height() / 2});
      what << "click " << c->Name();
    } else if (kind < 96) {  // a paste of random bytes, mostly short, now and then huge
      const unsigned size_kind = rng_() % 20;
      const std::size_t n = size_kind == 0  ? rng_() % (kLargestPaste + 1)
                            : size_kind < 5 ? rng_() % 1000
                                            : rng_() % 40;
      win::SetClipboardText(RandomBytes(n));
      static const char* const kPasteKeys[] = {"ctrl+v", "shift+Insert"};
      const char* name = kPasteKeys[rng_() % 2];
      harness::ScriptKey key;
      std::string error;
      harness::ParseKeyName(name, key, error);
      PressKey(key);
      what << "paste " << n << " bytes with " << name;
    } else {  // the person switches to another application and back
      win::InputActivateApp(Form1->Handle(), false);
      if (rng_() % 2) {
        vcl::Application->ProcessMessages();
        win::InputActivateApp(Form1->Handle(), true);
      }
      what << "application switch";
    }
    vcl::Application->ProcessMessages();
    if (!win::GetFocus() && rng_() % 2) {  // come back if we left
      win::InputActivateApp(Form1->Handle(), true);
      vcl::Application->ProcessMessages();
      what << ", back";
    }
    return what.str();
  }

  // ---- The invariants --------------------------------------------------------------------
  bool Focused(TCoinfold* f) const { return Form1->FocusedControl() == f; }

  // The text-assignment rule of an unfocused field: TEXT cleaned, read and formatted.
  static std::string Assigned(const TCoinfold& f, const std::string& text) {
    return coinfold::DisplayText(f.Format(), coinfold::AmountValue(text, rtl::DecimalSeparator),
                                 rtl::LocaleSeparators());
  }
  // What a field shows once the focus has left it holding TEXT: the value formatted, and
  // formatted once more by the text-assignment rule (the field no longer has the focus).
  static std::string AfterFocusLost(const TCoinfold& f, const std::string& text) {
    return Assigned(f, Assigned(f, text));
  }

  ::testing::AssertionResult Invariants() {
    if (!boxes_.empty()) return ::testing::AssertionFailure() << "message box: " << boxes_[0];
    if (vcl::Application->Terminated() || !win::IsWindowVisible(Form1->Handle()))
      return ::testing::AssertionFailure() << "the main window went away";

    // Amount and Discount show, when unfocused, the display text of what they held when the
    // focus left them.
    for (std::size_t i = 0; i < fields_.size(); ++i) {
      TCoinfold* f = fields_[i];
      if (Focused(f) && !was_focused_[i]) ++entered_[i];
      was_focused_[i] = Focused(f);
      if (f->HandleAllocated())
        longest_ = std::max(longest_, win::GetWindowTextDirect(f->Handle()).size());
    }
    for (std::size_t i = 0; i < 2; ++i) {
      TCoinfold* f = fields_[i];
      if (Focused(f)) continue;
      const std::string expected = AfterFocusLost(*f, source_[i]);
      if (f->Text() != expected)
        return ::testing::AssertionFailure()
               << f->Name() << " shows '" << f->Text() << "', expected '" << expected << "' for '"
               << source_[i] << "'";
    }
    // Balance shows the sum the sample writes into it, whatever its size.
    TCoinfold* balance = fields_[2];
    if (!Focused(balance)) {
      const std::string written =
          coinfold::BalanceText(fields_[0]->NumericValue(), fields_[1]->NumericValue(),
                                rtl::LocaleSeparators());
      const std::string expected = Assigned(*balance, written);
      if (balance->Text() != expected)
        return ::testing::AssertionFailure()
               << "Balance shows '" << balance->Text() << "', expected '" << expected
               << "' for the sum " << written;
    }
    for (TCoinfold* f : fields_) {
      if (Focused(f)) continue;
      const vcl::TColor color =
          coinfold::SignColor(coinfold::AmountValue(f->Text(), rtl::DecimalSeparator),
                              f->ColorPositive(), f->ColorNegative());
      if (f->Font().Color() != color)
        return ::testing::AssertionFailure()
               << f->Name() << " has colour " << f->Font().Color() << " for '" << f->Text() << "'";
    }

    // A window created without a block of its own has the application's instance handle.
    long windows = 0;
    for (TCoinfold* f : fields_)
      windows += f->HandleAllocated() && f->EditDataBlock() != win::kApplicationInstance;
    const win::GlobalAccount a = win::GetGlobalAccount();
    if (a.live != windows || a.allocated - a.freed != a.live || a.failed != injected_failures_)
      return ::testing::AssertionFailure()
             << "global memory: " << a.live << " live blocks (" << a.allocated << " allocated, "
             << a.freed << " freed, " << a.failed << " failed) for " << windows << " edit windows";
    return ::testing::AssertionSuccess();
  }

  display::OffscreenDisplay display_;
  std::mt19937_64 rng_;
  std::vector<std::pair<std::string, harness::ScriptKey>> keys_;
  std::vector<TCoinfold*> fields_;
  std::vector<std::string> source_;  // per field: the text its display text comes from
  std::vector<std::string> boxes_;
  // What the storm reached: focus entries per field, the longest window text seen.
  std::array<long, 3> entered_{};
  std::array<bool, 3> was_focused_{};
  std::size_t longest_ = 0;
  long injected_failures_ = 0;

  // EVENTS random events with the invariants checked after each; prints the seed, and with a
  // failure the events that led to it.
  void RunStorm(long events) {
    const std::uint64_t seed = SeedFromEnvironment();
    std::cout << "storm: " << events << " events, COINFOLD_STORM_SEED=" << seed << std::endl;
    rng_.seed(seed);
    ASSERT_TRUE(Invariants()) << "at start";

    std::deque<std::string> recent;  // the last events, for the report of a failure
    long survived = 0;
    for (; survived < events; ++survived) {
      recent.push_back(NextEvent());
      if (recent.size() > 12) recent.pop_front();
      const ::testing::AssertionResult ok = Invariants();
      if (!ok) {
        std::ostringstream log;
        for (const std::string& e : recent) log << "\n  " << e;
        FAIL() << ok.message() << "\nafter event " << survived + 1 << " of a run with "
               << "COINFOLD_STORM_SEED=" << seed << "; the last events:" << log.str();
      }
    }
    std::cout << "storm: " << survived << " events survived; the fields gained the focus "
              << entered_[0] << ", " << entered_[1] << " and " << entered_[2]
              << " times; the longest text a field held was " << longest_ << " characters"
              << std::endl;
    // A storm that never reached the fields would prove nothing.
    if (events >= 10000) {
      for (long n : entered_) EXPECT_GT(n, 100);
      EXPECT_GT(longest_, coinfold::kAmountTextLimit);
    }
  }
};

TEST_F(Storm, RandomInputKeepsEveryInvariant) {
  StartForm();
  RunStorm(EventsFromEnvironment());
  Form1->Free();
  Form1 = nullptr;
  const win::GlobalAccount a = win::GetGlobalAccount();
  EXPECT_EQ(a.live, 0) << "blocks left after the form was freed";
  EXPECT_EQ(a.allocated, a.freed);
}

// The same under a locale with a decimal comma and a thousands point: the keystroke filter,
// the cleaning of pasted text and the patterns all follow the locale's separators.
TEST_F(Storm, DecimalCommaLocaleKeepsEveryInvariant) {
  rtl::DecimalSeparator = ',';
  rtl::ThousandSeparator = '.';
  StartForm();
  RunStorm(std::min(EventsFromEnvironment(), 20000L));
  Form1->Free();
  Form1 = nullptr;
  EXPECT_EQ(win::GetGlobalAccount().live, 0) << "blocks left after the form was freed";
}

// With the Nth global allocation failing, the Nth field's window runs on the application's
// instance handle: the field still works under the storm, and freeing the form frees the other
// two blocks and nothing more.
class FailedAllocation : public Storm, public ::testing::WithParamInterface<int> {};

TEST_P(FailedAllocation, FieldWorksAndDestructionFreesOnlyTheOtherBlocks) {
  StartForm(GetParam());
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(fields_[i]->EditDataBlock() == win::kApplicationInstance, i + 1 == GetParam())
        << fields_[i]->Name();
  RunStorm(std::min(EventsFromEnvironment(), 5000L));
  Form1->Free();
  Form1 = nullptr;
  const win::GlobalAccount a = win::GetGlobalAccount();
  EXPECT_EQ(a.live, 0);
  EXPECT_EQ(a.allocated, 2);
  EXPECT_EQ(a.freed, 2);
  EXPECT_EQ(a.failed, 1);
}

INSTANTIATE_TEST_SUITE_P(EachField, FailedAllocation, ::testing::Values(1, 2, 3));

}  // namespace
