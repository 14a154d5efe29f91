// Creation and destruction order, sending versus posting, window longs and subclassing.
#include "win_test_support.h"

namespace wintest {
// Holds the single Recorder that the recording window procedure writes to, and checks the life of
// windows: creation, nested destruction, sending and posting, subclassing and frame geometry. The
// recorder is built on first use and lives until the program ends, so WinTest::SetUp replaces its
// contents before each test. Tests create windows, act on them and compare the logged messages
// with an exact order, often clearing the log first to drop creation messages. Reactions placed in
// Rec().on let a test refuse creation, or destroy or re-enter a window from inside its own
// message.
Recorder& Rec() {
  static Recorder r;
  return r;
}
}  // namespace wintest

namespace {

using namespace win;
using wintest::Rec;

class WindowTree : public wintest::WinTest {};

TEST_F(WindowTree, CreationSendsNcCreateThenCreateWithTheCreateStruct) {
  int marker = 0;
  std::string seen_class;
  void* seen_param = nullptr;
  Rec().on[WM_CREATE] = [&](HWND, WPARAM, LPARAM l) {
    auto* cs = reinterpret_cast<CREATESTRUCT*>(l);
    seen_class = cs->lpszClass;
    seen_param = cs->lpCreateParams;
    // Zero lets creation go on; -1 from the same message cancels it, as the next test shows.
    return 0;
  };
  // The lower-case name finds the class registered as "Recorder", while the create structure
  // carries the name as the caller wrote it. The 7 comes back as the instance and &marker as the
  // create parameter.
  HWND h = CreateWindowEx(0, "recorder", "x", WS_OVERLAPPED, 0, 0, 50, 50, 0, 0, 7, &marker);
  ASSERT_NE(h, 0u);
  auto msgs = MessagesOf(h);
  ASSERT_GE(msgs.size(), 2u);
  EXPECT_EQ(msgs[0], WM_NCCREATE);
  EXPECT_EQ(msgs[1], WM_CREATE);
  EXPECT_EQ(seen_class, "recorder");
  EXPECT_EQ(seen_param, &marker);
  EXPECT_EQ(GetWindowLongPtr(h, GWL_HINSTANCE), 7);
}

TEST_F(WindowTree, FailedCreationReturnsZeroAndStillEndsWithNcDestroy) {
  Rec().on[WM_CREATE] = [](HWND, WPARAM, LPARAM) { return LRESULT(-1); };
  EXPECT_EQ(CreateWindowEx(0, "Recorder", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr), 0u);
  ASSERT_FALSE(Rec().log.empty());
  EXPECT_EQ(Rec().log.back().msg, WM_NCDESTROY);
  EXPECT_FALSE(IsWindow(Rec().log.back().hwnd));

  // This drops both the -1 reaction and the first window's messages, so front() below belongs to
  // the next window.
  Rec() = {};
  // Refusing at WM_NCCREATE stops earlier than WM_CREATE does: neither WM_CREATE nor WM_DESTROY is
  // sent, just the closing WM_NCDESTROY.
  Rec().on[WM_NCCREATE] = [](HWND, WPARAM, LPARAM) { return LRESULT(0); };
  EXPECT_EQ(CreateWindowEx(0, "Recorder", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr), 0u);
  EXPECT_EQ(MessagesOf(Rec().log.front().hwnd), (std::vector<UINT>{WM_NCCREATE, WM_NCDESTROY}));

  EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr), 0u);
  EXPECT_EQ(CreateWindowEx(0, "EDIT", "", WS_CHILD, 0, 0, 10, 10, 0, 0, 0, nullptr), 0u)
      << "a child needs a parent";
}

TEST_F(WindowTree, InjectedCreationFailureHitsTheNthCallOnly) {
  // The count covers calls from here on: the first succeeds, the second fails, and the third
  // succeeds because the failure is used up.
  FailWindowCreation(2);
  EXPECT_NE(CreateWindowEx(0, "EDIT", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr), 0u);
  EXPECT_EQ(CreateWindowEx(0, "EDIT", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr), 0u);
  EXPECT_NE(CreateWindowEx(0, "EDIT", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr), 0u);
}

TEST_F(WindowTree, DestroySendsDestroyParentFirstAndNcDestroyChildrenFirstParentLast) {
  HWND form = MakeForm();
  HWND a = MakeChild(form, "Recorder", "a", 0, 0, 0, 10, 10);
  HWND a1 = MakeChild(a, "Recorder", "a1", 0, 0, 0, 5, 5);
  HWND b = MakeChild(form, "Recorder", "b", 0, 20, 0, 10, 10);
  Rec().log.clear();
  EXPECT_TRUE(DestroyWindow(form));
  std::vector<std::pair<HWND, UINT>> got;
  for (auto& r : Rec().log)
    if (r.msg == WM_DESTROY || r.msg == WM_NCDESTROY) got.emplace_back(r.hwnd, r.msg);
  // Destruction runs depth first, one subtree at a time: a and a1 are finished, WM_NCDESTROY
  // included, before b gets WM_DESTROY. The form opens and closes the sequence.
  std::vector<std::pair<HWND, UINT>> want{{form, WM_DESTROY}, {a, WM_DESTROY},     {a1, WM_DESTROY},
                                          {a1, WM_NCDESTROY}, {a, WM_NCDESTROY},   {b, WM_DESTROY},
                                          {b, WM_NCDESTROY},  {form, WM_NCDESTROY}};
  EXPECT_EQ(got, want);
  EXPECT_EQ(Rec().log.back().msg, WM_NCDESTROY);
  EXPECT_EQ(Rec().log.back().hwnd, form);
  for (HWND h : {form, a, a1, b}) EXPECT_FALSE(IsWindow(h));
  EXPECT_FALSE(DestroyWindow(form));
}

TEST_F(WindowTree, NoMessageReachesAWindowAfterNcDestroy) {
  HWND form = MakeForm();
  HWND c = MakeChild(form, "Recorder", "c", 0, 0, 0, 10, 10);
  PostMessage(c, WM_USER, 0, 0);
  DestroyWindow(c);
  // Clearing after the destruction leaves the log to show just what arrives at the dead handle,
  // such as the message posted while c still existed.
  Rec().log.clear();
  Pump();
  EXPECT_EQ(SendMessage(c, WM_USER, 0, 0), 0);
  EXPECT_TRUE(MessagesOf(c).empty()) << "the posted message went with the window";
  EXPECT_EQ(GetWindow(form, GW_CHILD), 0u);
}

TEST_F(WindowTree, AWindowDestroyedInsideItsOwnMessageFinishesSafely) {
  HWND form = MakeForm();
  HWND c = MakeChild(form, "Recorder", "c", 0, 0, 0, 10, 10);
  bool after = false;
  Rec().on[WM_USER] = [&](HWND h, WPARAM, LPARAM) {
    DestroyWindow(h);
    // The window is gone but this handler still runs; asking about it is safe.
    after = !IsWindow(h) && GetWindowTextDirect(h).empty() && SendMessage(h, WM_USER, 0, 0) == 0;
    // This result must still reach the sender although its window no longer exists.
    return LRESULT(5);
  };
  EXPECT_EQ(SendMessage(c, WM_USER, 0, 0), 5);
  EXPECT_TRUE(after);
  // WM_CLOSE's default destroys the window from inside its own message too.
  Rec().on.clear();
  InputClose(form);
  Pump();
  EXPECT_FALSE(IsWindow(form));
}

TEST_F(WindowTree, SendIsSynchronousAndReentrantWhilePostWaitsForTheLoop) {
  HWND form = MakeForm();
  std::vector<int> order;
  Rec().on[WM_USER] = [&](HWND h, WPARAM w, LPARAM) {
    // The value is logged on entry and its negative on exit, so nesting shows: 1, 2, -2, -1 means
    // message 2 ran entirely inside message 1.
    order.push_back(int(w));
    if (w == 1) SendMessage(h, WM_USER, 2, 0);  // re-entered before this returns
    if (w == 1) PostMessage(h, WM_USER, 3, 0);
    order.push_back(-int(w));
    return LRESULT(w * 10);
  };
  // Message 4 is posted before 1 is sent but waits for Pump. Message 3 is posted during 1 and
  // queues behind it, giving 4, -4, 3, -3.
  PostMessage(form, WM_USER, 4, 0);
  EXPECT_EQ(SendMessage(form, WM_USER, 1, 0), 10);
  EXPECT_EQ(order, (std::vector<int>{1, 2, -2, -1}));
  Pump();
  EXPECT_EQ(order, (std::vector<int>{1, 2, -2, -1, 4, -4, 3, -3}));
  EXPECT_FALSE(PostMessage(12345, WM_USER, 0, 0));
}

TEST_F(WindowTree, SubclassingThroughWndProcAndUserData) {
  HWND form = MakeForm();
  HWND edit = MakeChild(form, "EDIT", "abc", 0, 0, 0, 80, 20);
  // The replacement must convert to a plain function pointer, which a capturing lambda cannot do.
  // Static variables can be used without capture.
  static WNDPROC original = nullptr;
  static int calls = 0;
  // Static initialisers run once per process, so the counter is reset for repeated runs of this
  // test.
  calls = 0;
  original = reinterpret_cast<WNDPROC>(GetWindowLongPtr(edit, GWL_WNDPROC));
  auto sub = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
    if (m == WM_GETTEXTLENGTH) ++calls;
    return CallWindowProc(original, h, m, w, l);
  };
  EXPECT_EQ(SetWindowLongPtr(edit, GWL_WNDPROC, reinterpret_cast<std::intptr_t>(+sub)),
            reinterpret_cast<std::intptr_t>(original));
  SetWindowLongPtr(edit, GWL_USERDATA, 77);
  EXPECT_EQ(GetWindowText(edit), "abc");
  // Reading the text asks for its length exactly once, and that request passes through the
  // replacement procedure.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(GetWindowLongPtr(edit, GWL_USERDATA), 77);
  EXPECT_EQ(GetWindowLongPtr(edit, GWL_ID), 1);
  EXPECT_EQ(GetParent(edit), form);
  EXPECT_EQ(GetClassName(edit), "EDIT");
}

TEST_F(WindowTree, ClassRegisteredWithTheEditClassAttributesBehavesAsAnEdit) {
  WNDCLASS wc;
  ASSERT_TRUE(GetClassInfo("Edit", wc));
  // Everything but the name is kept from the edit class, including its window procedure, which is
  // why the new class stores text like an edit.
  wc.lpszClassName = "TCoinfold";
  EXPECT_TRUE(RegisterClass(wc));
  EXPECT_FALSE(RegisterClass(wc)) << "a name is registered once";
  HWND form = MakeForm();
  HWND h = MakeChild(form, "TCoinfold", "", ES_MULTILINE, 0, 0, 80, 20);
  SetWindowText(h, "12.5");
  EXPECT_EQ(GetWindowText(h), "12.5");
  // DLGC_WANTALLKEYS belongs to the answer because the control was created with ES_MULTILINE.
  EXPECT_EQ(SendMessage(h, WM_GETDLGCODE, 0, 0),
            LRESULT(DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS | DLGC_WANTALLKEYS));
}

TEST_F(WindowTree, TopLevelSizesAreOuterAndTheClientIsInsideTheFrame) {
  HWND form =
      CreateWindowEx(0, "Recorder", "F", WS_OVERLAPPEDWINDOW, 127, 124, 610, 377, 0, 0, 0, nullptr);
  RECT outer{0, 0, 0, 0};
  RECT client = GetClientRect(form);
  RECT adjusted = client;
  // Growing the client rectangle by the frame must give back the requested 610 by 377. Just the
  // sizes are compared, since the client rectangle does not carry the window's position.
  AdjustWindowRectEx(adjusted, WS_OVERLAPPEDWINDOW, false, 0);
  EXPECT_EQ(adjusted.Width(), 610);
  EXPECT_EQ(adjusted.Height(), 377);
  outer = GetWindowRect(form);
  EXPECT_EQ(outer.left, 127);
  EXPECT_EQ(outer.Width(), 610);
  const gdi::Surface* s = GetWindowSurface(form);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->width, client.Width());
  EXPECT_EQ(s->height, client.Height());
  HWND c = MakeChild(form, "STATIC", "", 0, 5, 6, 10, 10);
  // The child's origin (5, 6) plus (1, 1) lies at (6, 7) in the form. Comparing with the form's
  // own origin on screen keeps the frame's thickness out of the sum.
  POINT p = ClientToScreen(c, {1, 1});
  POINT o = ClientToScreen(form, {0, 0});
  EXPECT_EQ(p.x, o.x + 6);
  EXPECT_EQ(p.y, o.y + 7);
  EXPECT_EQ(ChildWindowFromPoint(form, {7, 8}), c);
  // No child covers this point, so the parent itself is returned rather than zero.
  EXPECT_EQ(ChildWindowFromPoint(form, {50, 50}), form);
}

}  // namespace
