// The sample's main window in-process on the offscreen display: one digit typed into Amount,
// from the key press through the key filter, the edit, OnChange and the balance to Balance's
// new display text and the repainted window; and, as its peer, one complete repaint of the
// whole form, which a keystroke should cost a fraction of (only the changed fields repaint).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "display/offscreen.h"
#include "rtl/locale.h"
#include "sample/Unit1.h"
#include "vcl/vcl.h"
#include "win/win.h"

namespace {

// The sample's window shown on a fresh offscreen screen, with Amount focused and its caret at
// the end of "1548.65"; torn down with the window system.
class ShownSample {
 public:
  ShownSample() {
    win::ResetWindowSystem();
    win::SetDisplay(&screen_);
    rtl::DecimalSeparator = '.';
    rtl::ThousandSeparator = ',';
    vcl::Application->CreateForm(Form1);
    Form1->Show();
    Settle();
    Form1->Coinfold1->SetFocus();
    ResetAmount();
  }
  ~ShownSample() {
    vcl::Application->Reset();
    Form1 = nullptr;
    win::SetDisplay(nullptr);
    win::ResetWindowSystem();
  }
  ShownSample(const ShownSample&) = delete;
  ShownSample& operator=(const ShownSample&) = delete;

  static void Settle() {
    vcl::Application->ProcessMessages();
    win::UpdateAllWindows();
  }
  static void ResetAmount() {
    Form1->Coinfold1->SetText("1548.65");
    Form1->Coinfold1->SetSelStart(7);
    Settle();
  }

 private:
  display::OffscreenDisplay screen_;
};

void BM_KeystrokeSample(benchmark::State& state) {
  ShownSample sample;
  constexpr int kDigitsBeforeReset = 8;  // keeps Amount's text short and its value finite
  int typed = 0;
  for (auto _ : state) {
    if (typed == kDigitsBeforeReset) {
      state.PauseTiming();
      ShownSample::ResetAmount();
      typed = 0;
      state.ResumeTiming();
    }
    win::InputKeyDown('7', 0, '7');
    win::InputKeyUp('7', 0);
    ShownSample::Settle();
    benchmark::DoNotOptimize(Form1->Coinfold3->Text());
    ++typed;
  }
  // The road really was taken: Amount grew by the typed digits and Balance followed.
  const std::string amount = Form1->Coinfold1->Text();
  const std::string want_amount = "1548.65" + std::string(std::size_t(typed), '7');
  if (amount != want_amount || Form1->Coinfold3->Text().empty() ||
      Form1->Coinfold3->Text()[0] != '$')
    state.SkipWithError(("Amount shows " + amount + ", Balance " + Form1->Coinfold3->Text() +
                         "; expected Amount " + want_amount)
                            .c_str());
}
BENCHMARK(BM_KeystrokeSample)->Name("BM_Keystroke/sample");

void BM_FullRepaintSample(benchmark::State& state) {
  ShownSample sample;
  for (auto _ : state) {
    win::InvalidateRect(Form1->Handle(), nullptr, true);
    ShownSample::Settle();
  }
}
BENCHMARK(BM_FullRepaintSample)->Name("BM_Repaint/sample_whole_form");

}  // namespace
