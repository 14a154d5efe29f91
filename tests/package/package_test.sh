#!/bin/sh
# One step of the package tests (tests/package/CMakeLists.txt gives the environment):
#   package_test.sh install|examples_build|example_numbers|example_form|numbers_alone|pkgconfig|
#                   deb_build|deb_contents|deb_run
# CMAKE, CPACK, CXX, BUILD_DIR (the built tree), SOURCE_DIR, WORK (scratch), VERSION.
set -eu

step="$1"
prefix="$WORK/prefix"
examples="$WORK/examples"
mkdir -p "$WORK"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# expect_line FILE LINE: FILE holds LINE as a whole line.
expect_line() {
  grep -qxF -- "$2" "$1" || { echo "--- $1:" >&2; cat "$1" >&2; fail "no line '$2' in $1"; }
}

# expect_output EXPECTED COMMAND...: the command exits 0 and prints exactly EXPECTED.
expect_output() {
  expected="$1"
  shift
  actual="$("$@")" || fail "exit status $? from: $*"
  [ "$actual" = "$expected" ] || fail "from: $*
expected: $expected
actual:   $actual"
}

# Every "x/y.h" an installed header includes is installed too.
check_header_closure() {
  include_dir="$1"
  [ -d "$include_dir" ] || fail "no $include_dir"
  find "$include_dir" -name '*.h' | while read -r header; do
    sed -n 's/^#include "\([^"]*\)".*/\1/p' "$header" | while read -r inc; do
      [ -f "$include_dir/$inc" ] || fail "$header includes $inc, which is not installed"
    done
  done
}

# build_examples PREFIX BUILD: configures and builds examples/ as an outside project would,
# with the warnings such a project may well turn into errors (the installed headers must pass).
build_examples() {
  rm -rf "$2"
  "$CMAKE" -S "$SOURCE_DIR/examples" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_PREFIX_PATH="$1" \
    -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Werror" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$2.configure.log" 2>&1 ||
    { cat "$2.configure.log" >&2; fail "configuring the examples against $1"; }
  found="$(sed -n 's/^Coinfold_DIR:PATH=//p' "$2/CMakeCache.txt")"
  [ "$found" = "$1/lib/cmake/Coinfold" ] || fail "found Coinfold in '$found', not under $1"
  "$CMAKE" --build "$2" -j 2 >"$2.build.log" 2>&1 ||
    { cat "$2.build.log" >&2; fail "building the examples against $1"; }
}

# The number example prints the clean text, the value, its general format and its display.
check_numbers_example() {
  expect_output "clean=-01234.5
value=-1234.5
general=-1234.5
display=(1,234.50)" "$1" '$ -1,234.5'
  expect_output "clean=123.4567
value=123.456700000000000002
general=123.4567
display=123.457" "$1" '12abc3.4567' '0.000'
}

case "$step" in
install)
  rm -rf "$prefix"
  "$CMAKE" --install "$BUILD_DIR" --prefix "$prefix" >"$WORK/install.log" 2>&1 ||
    { cat "$WORK/install.log" >&2; fail "cmake --install"; }
  for f in bin/coinfold-fmt bin/coinfold-sample lib/libcoinfold_rtl.a lib/libcoinfold_amount.a \
      lib/libcoinfold_control.a lib/cmake/Coinfold/CoinfoldConfig.cmake \
      lib/cmake/Coinfold/CoinfoldConfigVersion.cmake lib/pkgconfig/coinfold.pc \
      lib/pkgconfig/coinfold-numbers.pc include/coinfold/rtl/extended.h \
      include/coinfold/coinfold/amount_text.h include/coinfold/coinfold/coinfold.h \
      include/coinfold/vcl/vcl.h share/man/man1/coinfold-fmt.1.gz; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
  done
  grep -q "PACKAGE_VERSION \"$VERSION\"" "$prefix/lib/cmake/Coinfold/CoinfoldConfigVersion.cmake" ||
    fail "the version file does not say $VERSION"
  check_header_closure "$prefix/include/coinfold"
  # Nothing installed may point back into the build or source tree.
  if grep -rlF -e "$BUILD_DIR" -e "$SOURCE_DIR/" "$prefix/lib/cmake" "$prefix/lib/pkgconfig"; then
    fail "installed package files name the build or source tree"
  fi
  ;;

examples_build)
  build_examples "$prefix" "$examples"
  ;;

example_numbers)
  check_numbers_example "$examples/amount_numbers"
  # The number engine alone brings no window system and no outside library.
  if readelf -d "$examples/amount_numbers" | grep -E 'NEEDED.*(freetype|fontconfig|png|X11|ncurses)'; then
    fail "amount_numbers links a library of the platform"
  fi
  ;;

example_form)
  out="$WORK/example_form.out"
  "$examples/amount_form" --script="$SOURCE_DIR/examples/amount_form.script" >"$out" ||
    fail "amount_form with its script: exit status $?"
  # After Tab the field shows the pattern in red; the button then empties it.
  expect_line "$out" "Amount.Text=(1,234.50)"
  expect_line "$out" "Amount.Font.Color=clRed"
  expect_line "$out" "ValueLabel.Caption=Value: -1234.5"
  expect_line "$out" "Amount.Text=0.00"
  expect_line "$out" "ValueLabel.Caption=Value: 0"
  # The platform options work as in the sample: a script on standard input, the dump at exit.
  printf 'type 42\n' | "$examples/amount_form" --platform=offscreen --script=- --dump-at-exit >"$out" ||
    fail "amount_form --script=- --dump-at-exit: exit status $?"
  expect_line "$out" "ActiveControl=Amount"
  expect_line "$out" "Amount.Text=42"
  expect_line "$out" "ValueLabel.Caption=Value: 42"
  ;;

numbers_alone)
  # Without any pkg-config module to be found, the number engine still configures and builds;
  # the control is refused with the modules it lacks.
  out="$WORK/numbers_alone"
  rm -rf "$out"
  PKG_CONFIG_LIBDIR="$WORK/no-such-dir" PKG_CONFIG_PATH="" "$CMAKE" -S "$SOURCE_DIR/examples" \
    -B "$out" -G Ninja -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCOINFOLD_EXAMPLES_FORM=OFF >"$out.log" 2>&1 ||
    { cat "$out.log" >&2; fail "the number engine alone does not configure without pkg-config modules"; }
  "$CMAKE" --build "$out" >>"$out.log" 2>&1 || { cat "$out.log" >&2; fail "building amount_numbers"; }
  check_numbers_example "$out/amount_numbers"
  rm -rf "$out-form"
  if PKG_CONFIG_LIBDIR="$WORK/no-such-dir" PKG_CONFIG_PATH="" "$CMAKE" -S "$SOURCE_DIR/examples" \
      -B "$out-form" -G Ninja -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$out-form.log" 2>&1; then
    fail "the control was found without FreeType, fontconfig and libpng"
  fi
  grep -q "missing pkg-config modules: freetype2 fontconfig libpng (for platform)" "$out-form.log" ||
    { cat "$out-form.log" >&2; fail "no message naming the missing modules"; }
  ;;

pkgconfig)
  export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
  expect_output "$VERSION" pkg-config --modversion coinfold
  expect_output "$VERSION" pkg-config --modversion coinfold-numbers
  # shellcheck disable=SC2046  # the flags are meant to split
  "$CXX" -o "$WORK/pc_numbers" "$SOURCE_DIR/examples/amount_numbers.cpp" \
    $(pkg-config --cflags --libs coinfold-numbers) || fail "building with coinfold-numbers.pc"
  check_numbers_example "$WORK/pc_numbers"
  # shellcheck disable=SC2046
  "$CXX" -o "$WORK/pc_form" "$SOURCE_DIR/examples/amount_form.cpp" \
    $(pkg-config --cflags --libs coinfold) || fail "building with coinfold.pc"
  printf 'type -7\nkey Tab\n' | "$WORK/pc_form" --script=- --dump-at-exit >"$WORK/pc_form.out" ||
    fail "the form built with pkg-config: exit status $?"
  expect_line "$WORK/pc_form.out" "Amount.Text=(7.00)"
  ;;

deb_build)
  rm -rf "$WORK/deb"
  (cd "$BUILD_DIR" && "$CPACK" -G DEB -B "$WORK/deb") >"$WORK/deb_build.log" 2>&1 ||
    { cat "$WORK/deb_build.log" >&2; fail "cpack -G DEB"; }
  set -- "$WORK"/deb/coinfold_"$VERSION"_*.deb
  [ $# -eq 1 ] && [ -f "$1" ] || fail "expected one coinfold_${VERSION}_ARCH.deb in $WORK/deb"
  ;;

deb_contents)
  deb="$(ls "$WORK"/deb/coinfold_"$VERSION"_*.deb)"
  expect_output coinfold dpkg-deb -f "$deb" Package
  expect_output "$VERSION" dpkg-deb -f "$deb" Version
  expect_output "$(dpkg --print-architecture)" dpkg-deb -f "$deb" Architecture
  # Depends, one package name a line (versions dropped).
  dpkg-deb -f "$deb" Depends | sed 's/ *([^)]*)//g' | tr ',' '\n' | sed 's/^ *//' >"$WORK/depends.txt"
  for p in libc6 libstdc++6 libfreetype6 libfontconfig1 libpng16-16 fontconfig fonts-dejavu-core; do
    expect_line "$WORK/depends.txt" "$p"
  done
  list="$WORK/deb_contents.txt"
  dpkg-deb -c "$deb" >"$list"
  awk '{print $6}' "$list" >"$list.paths"
  for f in ./usr/bin/coinfold-fmt ./usr/bin/coinfold-sample ./usr/share/man/man1/coinfold-fmt.1.gz \
      ./usr/include/coinfold/coinfold/coinfold.h ./usr/include/coinfold/rtl/extended.h \
      ./usr/lib/libcoinfold_rtl.a ./usr/lib/libcoinfold_control.a \
      ./usr/lib/cmake/Coinfold/CoinfoldConfig.cmake ./usr/lib/pkgconfig/coinfold.pc; do
    expect_line "$list.paths" "$f"
  done
  if grep -v '^\./usr/' "$list.paths"; then fail "files outside /usr"; fi
  if awk '$2 != "root/root"' "$list" | grep .; then fail "files not owned by root"; fi
  for f in ./usr/bin/coinfold-fmt ./usr/bin/coinfold-sample; do
    grep -qE "^-rwxr-xr-x .* $f\$" "$list" || fail "$f is not mode 0755"
  done
  ;;

deb_run)
  deb="$(ls "$WORK"/deb/coinfold_"$VERSION"_*.deb)"
  root="$WORK/unpacked/usr"
  rm -rf "$WORK/unpacked"
  dpkg-deb -x "$deb" "$WORK/unpacked"
  # The tool: one request from the arguments, and the batch protocol.
  expect_output "(1,234.50)" "$root/bin/coinfold-fmt" format '#,##0.00;(#,##0.00)' -1234.5
  expect_output "$(printf 'ok\t1234.5\nok\t3')" sh -c \
    "printf 'clean\t\$1,234.5x\nsum\t1\t2\n' | '$root/bin/coinfold-fmt'"
  # The sample, offscreen, with a short script: its first state, a screenshot, close.
  out="$WORK/deb_sample.out"
  printf 'dump\nscreenshot %s\nclose\n' "$WORK/deb_sample.png" |
    "$root/bin/coinfold-sample" --script=- >"$out" || fail "coinfold-sample: exit status $?"
  expect_line "$out" "Form1.Caption=Coinfold Cumstom Component Sample"
  expect_line "$out" "Coinfold1.Text=1,548.65"
  [ "$(head -c 8 "$WORK/deb_sample.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] ||
    fail "the screenshot is not a PNG file"
  # The man page is well-formed (when groff is there to say so).
  if command -v groff >/dev/null 2>&1; then
    warnings="$(gzip -dc "$root/share/man/man1/coinfold-fmt.1.gz" | groff -man -ww -z 2>&1)"
    [ -z "$warnings" ] || fail "groff warns about the man page: $warnings"
  fi
  # The packaged library builds the examples from where the package puts it.
  if grep -rlF -e "$BUILD_DIR" -e "$SOURCE_DIR/" "$root/lib/cmake" "$root/lib/pkgconfig"; then
    fail "the package's files name the build or source tree"
  fi
  build_examples "$root" "$WORK/deb-examples"
  check_numbers_example "$WORK/deb-examples/amount_numbers"
  ;;

*)
  fail "unknown step $step"
  ;;
esac
