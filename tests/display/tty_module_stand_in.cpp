// A shared object that loads but is not the terminal display's module (tty_module_test.cpp).
extern "C" int coinfold_tty_module_stand_in() { return 0; }
