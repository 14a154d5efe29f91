// Unit1: the sample's main window TForm1. Amount (Coinfold1) plus Discount (Coinfold2) gives
// Balance (Coinfold3), kept up to date on every change; each "Show Properties" button lists
// its field's colours, pattern, value and text under a banner (Label4) in ListBox1.
#pragma once

#include <string>

#include "coinfold/coinfold.h"
#include "vcl/vcl.h"

class TForm1 : public vcl::TForm {
  VCL_CLASS_INFO()

 public:
  explicit TForm1(vcl::TComponent* owner);

  // Published fields, filled by the form reader with the components of the same name.
  coinfold::TCoinfold* Coinfold1 = nullptr;
  coinfold::TCoinfold* Coinfold2 = nullptr;
  coinfold::TCoinfold* Coinfold3 = nullptr;
  vcl::TLabel* Label1 = nullptr;
  vcl::TLabel* Label2 = nullptr;
  vcl::TLabel* Label3 = nullptr;
  vcl::TButton* Button1 = nullptr;
  vcl::TButton* Button2 = nullptr;
  vcl::TButton* Button3 = nullptr;
  vcl::TLabel* Label4 = nullptr;
  vcl::TListBox* ListBox1 = nullptr;

  // Published handlers, bound by name from the form description.
  void FormCreate(vcl::TObject* Sender);
  void Button1Click(vcl::TObject* Sender);
  void Button2Click(vcl::TObject* Sender);
  void Button3Click(vcl::TObject* Sender);
  void Coinfold1Change(vcl::TObject* Sender);
  void Coinfold2Change(vcl::TObject* Sender);
  void Coinfold3Change(vcl::TObject* Sender);

 private:
  // Balance := Amount + Discount, added in extended precision, in the general format.
  void UpdateBalance();
  // Fills the banner and the list with FIELD's properties.
  void ListProperties(const coinfold::TCoinfold& field, const std::string& banner);
};

// The main window; set by the application before its description is read.
extern TForm1* Form1;

// The form description of TForm1, registered as the resource "TFORM1".
extern const char* const kForm1Description;
