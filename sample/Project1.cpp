// The sample program: the platform takes its options, the application builds the main window
// from its description and runs the message loop until that window is closed.
#include "app/platform_options.h"
#include "sample/Unit1.h"

int main(int argc, char** argv) {
  app::InitializePlatform(argc, argv);
  vcl::Application->CreateForm(Form1);
  return vcl::Application->Run();
}
