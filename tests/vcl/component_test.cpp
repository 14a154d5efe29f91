// Components: names, ownership and the design-mode flag.
#include "vcl_test_support.h"

namespace vcltest {
namespace {

using namespace vcl;

class ComponentTest : public VclTest {};

TEST_F(ComponentTest, NamesMustBeIdentifiersAndUniqueAmongTheOwnersComponents) {
  auto* form = new TForm(Application);
  auto* a = new TEdit(form);
  auto* b = new TEdit(form);
  a->SetName("Edit1");
  EXPECT_THROW(b->SetName("edit1"), EComponentError);  // names compare without case
  // A leading digit, a space, a hyphen and a letter outside ASCII are each refused; the underscore
  // in Edit_2 below is accepted.
  for (const char* bad : {"1Edit", "Edit 1", "Edit-1", "Äpfel"}) {
    EXPECT_THROW(b->SetName(bad), EComponentError) << bad;
  }
  b->SetName("Edit_2");
  EXPECT_EQ(form->FindComponent("EDIT_2"), b);
  EXPECT_EQ(form->FindComponent("Nobody"), nullptr);
  a->SetName("Edit1");  // its own name again is fine
}

TEST_F(ComponentTest, TheOwnerFreesWhatItOwnsAndForgetsWhatGoesFirst) {
  auto* form = new TForm(Application);
  auto* edit = new TEdit(form);
  edit->SetParent(form);
  auto* orphan = new TButton(form);  // owned, never placed
  ASSERT_EQ(form->ComponentCount(), 2);
  // Freeing the edit takes it off two lists, the owner's components and the parent's controls. The
  // orphan was second among the components and moves up to index 0.
  edit->Free();
  EXPECT_EQ(form->ComponentCount(), 1);
  EXPECT_EQ(form->ControlCount(), 0);
  EXPECT_EQ(form->Components(0), orphan);
  form->Free();
  EXPECT_EQ(Application->ComponentCount(), 0);
}

TEST_F(ComponentTest, DesignModeReachesOwnedAndLaterComponents) {
  auto* form = new TForm(Application);
  auto* before = new TEdit(form);
  // Set between the two constructions: the first edit gets the flag passed down from its owner,
  // the second picks it up on joining an owner that already has it.
  form->SetDesigning(true);
  auto* after = new TEdit(form);
  EXPECT_TRUE(before->HasState(csDesigning));
  EXPECT_TRUE(after->HasState(csDesigning));
  form->SetDesigning(false);
  EXPECT_FALSE(after->HasState(csDesigning));
  EXPECT_EQ(after->ComponentState() & csLoading, 0);
}

}  // namespace
}  // namespace vcltest
