// The sample program: the platform takes its options, the application builds the main window
// from its description and runs the message loop until that window is closed.
#include "sample/Unit1.h"
#include "vcl/platform_options.h"

int main(int argc, char** argv) {
  vcl::InitializePlatform(argc, argv);
  vcl::Application->CreateForm(Form1);
  return vcl::Application->Run();
}
