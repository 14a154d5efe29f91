#!/bin/sh
# One step of the package tests (tests/package/CMakeLists.txt gives the environment):
#   package_test.sh install|examples_build|example_numbers|example_form|numbers_alone|pkgconfig|
#                   deb_build|deb_contents|deb_lintian|deb_desktop|deb_run
# CMAKE, CPACK, CXX, BUILD_DIR (the built tree), SOURCE_DIR, WORK (scratch), VERSION, LIBDIR
# (the library folder under the prefix, lib/<multiarch triplet> on Debian), PACKAGES (the
# Debian packages as NAME:COMPONENT words, cmake/Package.cmake).
set -eu

# shellcheck disable=SC2153  # from the environment
packages="$PACKAGES"
for required in coinfold:programs libcoinfold-dev:dev; do
  case " $packages " in
    *" $required "*) ;;
    *) echo "FAIL: no package $required in: $packages" >&2; exit 1 ;;
  esac
done
app_id=invalid.coinfold.Sample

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

# build_examples PREFIX BUILD [LIBDIR [SOURCE]]: configures and builds the examples (SOURCE,
# default examples/ of the source tree) as an outside project would, with the warnings such a
# project may well turn into errors (the installed headers must pass); the package must be
# found under PREFIX/LIBDIR (default $LIBDIR).
build_examples() {
  rm -rf "$2"
  "$CMAKE" -S "${4:-$SOURCE_DIR/examples}" -B "$2" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_COMPILER="$CXX" -DCMAKE_PREFIX_PATH="$1" \
    -DCMAKE_CXX_FLAGS="-Wall -Wextra -Wpedantic -Werror" \
    -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF >"$2.configure.log" 2>&1 ||
    { cat "$2.configure.log" >&2; fail "configuring the examples against $1"; }
  found="$(sed -n 's/^Coinfold_DIR:PATH=//p' "$2/CMakeCache.txt")"
  [ "$found" = "$1/${3:-$LIBDIR}/cmake/Coinfold" ] || fail "found Coinfold in '$found', not under $1"
  "$CMAKE" --build "$2" -j 2 >"$2.build.log" 2>&1 ||
    { cat "$2.build.log" >&2; fail "building the examples against $1"; }
}

# check_pkgconfig PCDIR OUT: the two modules found in PCDIR give their version and the
# flags that build both examples, which then run.
check_pkgconfig() {
  expect_output "$VERSION" env PKG_CONFIG_PATH="$1" pkg-config --modversion coinfold
  expect_output "$VERSION" env PKG_CONFIG_PATH="$1" pkg-config --modversion coinfold-numbers
  # shellcheck disable=SC2046  # the flags are meant to split
  "$CXX" -o "$2_numbers" "$SOURCE_DIR/examples/amount_numbers.cpp" \
    $(PKG_CONFIG_PATH="$1" pkg-config --cflags --libs coinfold-numbers) ||
    fail "building with coinfold-numbers.pc from $1"
  check_numbers_example "$2_numbers"
  # shellcheck disable=SC2046
  "$CXX" -o "$2_form" "$SOURCE_DIR/examples/amount_form.cpp" \
    $(PKG_CONFIG_PATH="$1" pkg-config --cflags --libs coinfold) ||
    fail "building with coinfold.pc from $1"
  printf 'type -7\nkey Tab\n' | "$2_form" --script=- --dump-at-exit >"$2_form.out" ||
    fail "the form built with pkg-config: exit status $?"
  expect_line "$2_form.out" "Amount.Text=(7.00)"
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
  for f in bin/coinfold-fmt bin/coinfold-sample "$LIBDIR/libcoinfold_rtl.a" \
      "$LIBDIR/libcoinfold_amount.a" "$LIBDIR/libcoinfold_control.a" \
      "$LIBDIR/cmake/Coinfold/CoinfoldConfig.cmake" \
      "$LIBDIR/cmake/Coinfold/CoinfoldConfigVersion.cmake" "$LIBDIR/pkgconfig/coinfold.pc" \
      "$LIBDIR/pkgconfig/coinfold-numbers.pc" include/coinfold/rtl/extended.h \
      include/coinfold/coinfold/amount_text.h include/coinfold/coinfold/coinfold.h \
      include/coinfold/vcl/vcl.h share/man/man1/coinfold-fmt.1.gz \
      share/man/man1/coinfold-sample.1.gz "share/applications/$app_id.desktop" \
      "share/metainfo/$app_id.metainfo.xml" "share/icons/hicolor/32x32/apps/$app_id.png"; do
    [ -f "$prefix/$f" ] || fail "not installed: $f"
  done
  grep -q "PACKAGE_VERSION \"$VERSION\"" "$prefix/$LIBDIR/cmake/Coinfold/CoinfoldConfigVersion.cmake" ||
    fail "the version file does not say $VERSION"
  check_header_closure "$prefix/include/coinfold"
  # Nothing installed may point back into the build or source tree.
  if grep -rlF -e "$BUILD_DIR" -e "$SOURCE_DIR/" "$prefix/$LIBDIR/cmake" "$prefix/$LIBDIR/pkgconfig"; then
    fail "installed package files name the build or source tree"
  fi
  # Every installed file belongs to a component that has a package: the components' trees
  # together are the whole tree, each file in one of them only.
  (cd "$prefix" && find . ! -type d | sort) >"$WORK/install.files"
  : >"$WORK/components.files"
  for entry in $packages; do
    component="${entry#*:}"
    rm -rf "$WORK/component"
    "$CMAKE" --install "$BUILD_DIR" --prefix "$WORK/component" --component "$component" \
      >>"$WORK/install.log" 2>&1 || { cat "$WORK/install.log" >&2; fail "installing $component"; }
    (cd "$WORK/component" && find . ! -type d) >>"$WORK/components.files"
  done
  sort "$WORK/components.files" >"$WORK/components.sorted"
  if ! diff "$WORK/install.files" "$WORK/components.sorted" >"$WORK/components.diff"; then
    cat "$WORK/components.diff" >&2
    fail "the components ($packages) do not split the installed tree (< only installed, > twice)"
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

example_qt)
  # The Qt widget's example, where the installation and the machine have Qt 6.
  [ -x "$examples/amount_qt" ] || { echo "SKIP: no Qt 6 example built"; exit 0; }
  out="$WORK/example_qt.out"
  # --print needs no display and no platform named: it goes offscreen by itself.
  env -u QT_QPA_PLATFORM -u DISPLAY -u WAYLAND_DISPLAY "$examples/amount_qt" --print \
    >"$out" 2>"$WORK/example_qt.err" ||
    fail "amount_qt --print: exit status $?"
  expect_line "$out" "1,548.65 | (578.32) | \$970.33"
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
  check_pkgconfig "$prefix/$LIBDIR/pkgconfig" "$WORK/pc"
  ;;

deb_build)
  rm -rf "$WORK/deb"
  (cd "$BUILD_DIR" && "$CPACK" -G DEB -B "$WORK/deb") >"$WORK/deb_build.log" 2>&1 ||
    { cat "$WORK/deb_build.log" >&2; fail "cpack -G DEB"; }
  # Exactly the known packages: a component without a package of its own would come out as
  # one more, named after CPack's defaults.
  arch="$(dpkg --print-architecture)"
  expected="$(for entry in $packages; do echo "${entry%%:*}_${VERSION}_$arch.deb"; done |
    sort | tr '\n' ' ')"
  actual="$(cd "$WORK/deb" && find . -maxdepth 1 -name "*.deb" | sed "s|^\./||" | sort | tr "\n" " ")"
  [ "$actual" = "$expected" ] || fail "packages built: $actual; expected: $expected"
  ;;

deb_contents)
  arch="$(dpkg --print-architecture)"
  : >"$WORK/deb_all.paths"
  for entry in $packages; do
    name="${entry%%:*}"
    deb="$WORK/deb/${name}_${VERSION}_$arch.deb"
    expect_output "$name" dpkg-deb -f "$deb" Package
    expect_output "$VERSION" dpkg-deb -f "$deb" Version
    expect_output "$arch" dpkg-deb -f "$deb" Architecture
    expect_output coinfold dpkg-deb -f "$deb" Source
    # Depends, one package name a line (versions dropped).
    dpkg-deb -f "$deb" Depends | sed 's/ *([^)]*)//g' | tr ',' '\n' | sed 's/^ *//' \
      >"$WORK/$name.depends"
    list="$WORK/$name.contents"
    dpkg-deb -c "$deb" >"$list"
    awk '{print $6}' "$list" >"$list.paths"
    grep -v '/$' "$list.paths" >>"$WORK/deb_all.paths"
    if grep -v '^\./usr/' "$list.paths"; then fail "$name: files outside /usr"; fi
    if awk '$2 != "root/root"' "$list" | grep .; then fail "$name: files not owned by root"; fi
    for f in copyright changelog.gz; do expect_line "$list.paths" "./usr/share/doc/$name/$f"; done
    # Nothing with debugging sections: the programs stripped, the static libraries and
    # objects without .debug_* sections.
    rm -rf "$WORK/x-$name"
    dpkg-deb -x "$deb" "$WORK/x-$name"
    find "$WORK/x-$name" -type f \( -name '*.a' -o -name '*.o' -o -perm -u+x \) |
      while read -r f; do
        if readelf -S -W "$f" 2>/dev/null | grep -q '\.debug_'; then
          fail "$name: ${f#"$WORK/x-$name"} has debugging sections"
        fi
      done
  done
  # The programs with what they need at run time, and nothing of the development files.
  # (libncursesw6 and libtinfo6 for the terminal display's module; libstdc++6 only in a build
  # that does not link the C++ run-time in.)
  for p in libc6 libfreetype6 libfontconfig1 libpng16-16 libncursesw6 libtinfo6 \
      fontconfig fonts-dejavu-core; do
    expect_line "$WORK/coinfold.depends" "$p"
  done
  for f in ./usr/bin/coinfold-fmt ./usr/bin/coinfold-sample ./usr/share/man/man1/coinfold-fmt.1.gz \
      ./usr/share/man/man1/coinfold-sample.1.gz "./usr/share/applications/$app_id.desktop" \
      "./usr/share/metainfo/$app_id.metainfo.xml" \
      "./usr/share/icons/hicolor/32x32/apps/$app_id.png"; do
    expect_line "$WORK/coinfold.contents.paths" "$f"
  done
  for f in ./usr/bin/coinfold-fmt ./usr/bin/coinfold-sample; do
    grep -qE "^-rwxr-xr-x .* $f\$" "$WORK/coinfold.contents" || fail "$f is not mode 0755"
  done
  # Its only libraries are the modules the sample loads (screen reader, terminal display), in a
  # private folder.
  multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
  for m in atspi tty; do
    expect_line "$WORK/coinfold.contents.paths" "./usr/lib/$multiarch/coinfold/coinfold-$m.so"
  done
  if grep -E '^\./usr/(include|lib)/' "$WORK/coinfold.contents.paths" |
      grep -vE "^\./usr/lib/($multiarch/(coinfold/(coinfold-(atspi|tty)\.so)?)?)?\$"; then
    fail "coinfold holds development files"
  fi
  # The development files where the multiarch layout puts them, with what building needs.
  for p in pkg-config libfreetype-dev libfontconfig-dev libpng-dev fontconfig fonts-dejavu-core; do
    expect_line "$WORK/libcoinfold-dev.depends" "$p"
  done
  multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
  for f in ./usr/include/coinfold/coinfold/coinfold.h ./usr/include/coinfold/rtl/extended.h \
      "./usr/lib/$multiarch/libcoinfold_rtl.a" "./usr/lib/$multiarch/libcoinfold_control.a" \
      "./usr/lib/$multiarch/cmake/Coinfold/CoinfoldConfig.cmake" \
      "./usr/lib/$multiarch/pkgconfig/coinfold.pc" \
      "./usr/lib/$multiarch/pkgconfig/coinfold-numbers.pc" \
      ./usr/share/doc/libcoinfold-dev/examples/CMakeLists.txt \
      ./usr/share/doc/libcoinfold-dev/examples/amount_numbers.cpp; do
    expect_line "$WORK/libcoinfold-dev.contents.paths" "$f"
  done
  if grep -E '^\./usr/(bin|share/man|share/applications)/' "$WORK/libcoinfold-dev.contents.paths"; then
    fail "libcoinfold-dev holds the programs' files"
  fi
  # Every dependency is met on this machine (the build found its libraries here) by one of its
  # alternatives, so each names a real Debian package.
  for entry in $packages; do
    while read -r dependency; do
      [ -n "$dependency" ] || continue
      met=""
      for p in $(echo "$dependency" | tr '|' ' '); do
        if dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -qx 'install ok installed'; then
          met=yes
        fi
        # One of these packages (libcoinfold-qt-dev needs libcoinfold-dev) is met by its .deb.
        for own in $packages; do
          [ "$p" = "${own%%:*}" ] && met=yes
        done
      done
      [ -n "$met" ] || fail "${entry%%:*} depends on '$dependency', which nothing here meets"
    done <"$WORK/${entry%%:*}.depends"
  done
  # No file in two packages.
  if sort "$WORK/deb_all.paths" | uniq -d | grep .; then fail "files in more than one package"; fi
  ;;

deb_lintian)
  # Debian's checker: no error and no warning, unless an override in the package says why.
  command -v lintian >/dev/null 2>&1 || fail "lintian is not installed (scripts/deps.sh test)"
  for entry in $packages; do
    name="${entry%%:*}"
    deb="$WORK/deb/${name}_${VERSION}_$(dpkg --print-architecture).deb"
    out="$WORK/lintian.$name"
    lintian --fail-on error,warning --tag-display-limit 0 "$deb" >"$out" 2>"$out.err" ||
      { cat "$out" "$out.err" >&2; fail "lintian finds errors or warnings in $name"; }
    if grep -E '^[EW]:' "$out"; then fail "lintian reports errors or warnings for $name"; fi
    # Each override has its reason written above it.
    rm -rf "$WORK/lintian-x"
    dpkg-deb -x "$deb" "$WORK/lintian-x"
    overrides="$WORK/lintian-x/usr/share/lintian/overrides/$name"
    if [ -f "$overrides" ]; then
      awk 'BEGIN { reason = 0 }
           /^#/ { reason = 1; next }
           /^[[:space:]]*$/ { reason = 0; next }
           { if (!reason) { print "no reason for: " $0; bad = 1 } }
           END { exit bad }' "$overrides" >&2 || fail "an override of $name has no reason"
    fi
  done
  ;;

deb_desktop)
  # Every package's desktop entries and metainfo as the desktop's own tools check them, with
  # the program and the icons an entry names in the same package, and the release the metainfo
  # names the package's.
  changelog="$SOURCE_DIR/packaging/changelog"
  expect_output "$VERSION" dpkg-parsechangelog -l "$changelog" -S Version
  changelog_date="$(date -u -d "$(dpkg-parsechangelog -l "$changelog" -S Date)" +%Y-%m-%d)"
  entries=0
  for entry in $packages; do
    name="${entry%%:*}"
    root="$WORK/desktop-$name"
    rm -rf "$root"
    dpkg-deb -x "$WORK/deb/${name}_${VERSION}_$(dpkg --print-architecture).deb" "$root"
    for desktop in "$root"/usr/share/applications/*.desktop; do
      [ -f "$desktop" ] || continue
      entries=$((entries + 1))
      id="$(basename "$desktop" .desktop)"
      desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $id.desktop"
      expect_line "$desktop" "Icon=$id"
      program="$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")"
      [ -x "$root/usr/bin/$program" ] || fail "$id.desktop starts '$program', which $name lacks"
      for size in 32 64 128 256; do
        png="$root/usr/share/icons/hicolor/${size}x$size/apps/$id.png"
        [ -f "$png" ] || fail "$name has no ${size}x$size icon $id.png"
        expect_output "PNG image data, $size x $size, 8-bit/color RGBA, non-interlaced" \
          file -b "$png"
      done
      metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
      [ -f "$metainfo" ] || fail "$name has no metainfo for $id"
      appstreamcli validate --no-net "$metainfo" >"$WORK/appstream.out" 2>&1 ||
        { cat "$WORK/appstream.out" >&2; fail "appstreamcli rejects $id.metainfo.xml"; }
      if grep -E '^[EW]:' "$WORK/appstream.out"; then fail "appstreamcli warns about $id"; fi
      expect_line "$metainfo" "  <launchable type=\"desktop-id\">$id.desktop</launchable>"
      release="$(sed -n 's/.*<release version="\([^"]*\)" date="\([^"]*\)".*/\1 \2/p' "$metainfo")"
      [ "$release" = "$VERSION $changelog_date" ] ||
        fail "$id's release is '$release', the changelog's '$VERSION $changelog_date'"
    done
  done
  # The sample's own entry is there whatever else is built.
  [ -f "$WORK/desktop-coinfold/usr/share/applications/$app_id.desktop" ] ||
    fail "coinfold has no $app_id.desktop"
  echo "$entries desktop entries checked"
  ;;

deb_run)
  # Every package installed by dpkg into one fresh root (dpkg refuses a file that two packages
  # hold); what they depend on is this machine's, so those dependencies are waived there.
  rm -rf "$WORK/root"
  mkdir -p "$WORK/root/var/lib/dpkg/updates" "$WORK/root/var/lib/dpkg/info"
  : >"$WORK/root/var/lib/dpkg/status"
  set --
  for entry in $packages; do
    set -- "$@" "$WORK/deb/${entry%%:*}_${VERSION}_$(dpkg --print-architecture).deb"
  done
  dpkg --root="$WORK/root" --force-depends --force-not-root -i "$@" >"$WORK/dpkg.log" 2>&1 ||
    { cat "$WORK/dpkg.log" >&2; fail "dpkg -i into a fresh root"; }
  for entry in $packages; do
    # shellcheck disable=SC2016  # a dpkg-query format, not a shell expansion
    expect_output "install ok installed" dpkg-query --root="$WORK/root" -W -f='${Status}' "${entry%%:*}"
  done
  root="$WORK/root/usr"
  multiarch="$(dpkg-architecture -qDEB_HOST_MULTIARCH)"
  # The tool: one request from the arguments, and the batch protocol.
  expect_output "(1,234.50)" "$root/bin/coinfold-fmt" format '#,##0.00;(#,##0.00)' -1234.5
  expect_output "$(printf 'ok\t1234.5\nok\t3')" sh -c \
    "printf 'clean\t\$1,234.5x\nsum\t1\t2\n' | '$root/bin/coinfold-fmt'"
  # The sample, offscreen, with a short script: its first state, a screenshot, close.
  out="$WORK/deb_sample.out"
  printf 'dump\nscreenshot %s\nclose\n' "$WORK/deb_sample.png" |
    "$root/bin/coinfold-sample" --platform=offscreen --script=- >"$out" ||
    fail "coinfold-sample: exit status $?"
  expect_line "$out" "Form1.Caption=Coinfold Cumstom Component Sample"
  expect_line "$out" "Coinfold1.Text=1,548.65"
  [ "$(head -c 8 "$WORK/deb_sample.png" | od -An -tx1 | tr -d ' \n')" = "89504e470d0a1a0a" ] ||
    fail "the screenshot is not a PNG file"
  # Its terminal display comes from the module it installs: with no terminal to take over (a
  # session of its own, no /dev/tty), what answers is the module looking for one.
  setsid -w "$root/bin/coinfold-sample" --platform=tty </dev/null >"$WORK/deb_tty.out" 2>&1 &&
    fail "coinfold-sample --platform=tty ran without a terminal"
  grep -q -- "--platform=tty: no terminal" "$WORK/deb_tty.out" ||
    fail "coinfold-sample does not load its terminal module: $(cat "$WORK/deb_tty.out")"
  # The Qt sample as well, where its package is built.
  if [ -x "$root/bin/coinfold-sample-qt" ]; then
    if ! printf 'dump\nclose\n' | "$root/bin/coinfold-sample-qt" --platform=offscreen \
        --script=- >"$WORK/deb_sample_qt.out" 2>"$WORK/deb_sample_qt.err"; then
      cat "$WORK/deb_sample_qt.err" >&2
      fail "coinfold-sample-qt does not run its script"
    fi
    expect_line "$WORK/deb_sample_qt.out" "Coinfold1.Text=1,548.65"
  fi
  # The man pages are well-formed, and man finds and renders the sample's.
  for page in coinfold-fmt coinfold-sample; do
    warnings="$(gzip -dc "$root/share/man/man1/$page.1.gz" | groff -man -ww -z 2>&1)"
    [ -z "$warnings" ] || fail "groff warns about the man page of $page: $warnings"
  done
  MANPATH="$root/share/man" MANWIDTH=80 man coinfold-sample \
    >"$WORK/man.txt" 2>"$WORK/man.err" </dev/null ||
    { cat "$WORK/man.err" >&2; fail "man coinfold-sample"; }
  for heading in NAME SYNOPSIS OPTIONS KEYS SCRIPTS "STATE DUMP"; do
    expect_line "$WORK/man.txt" "$heading"
  done
  # Every platform option the program knows (its usage message names them) is in the page.
  "$root/bin/coinfold-sample" --no-such-option >/dev/null 2>"$WORK/usage.txt" &&
    fail "coinfold-sample accepted --no-such-option"
  options="$(grep -o -- '--[a-z-]*' "$WORK/usage.txt" | grep -vx -- '--no-such-option' | sort -u)"
  [ -n "$options" ] || fail "no options in the usage message: $(cat "$WORK/usage.txt")"
  for option in $options; do
    grep -q -- "$option" "$WORK/man.txt" || fail "the man page does not describe $option"
  done
  # The development package builds an outside project from where it puts the library, with
  # CMake and with pkg-config, and none of its files names the build or source tree.
  if grep -rlF -e "$BUILD_DIR" -e "$SOURCE_DIR/" "$root/lib/$multiarch/cmake" \
      "$root/lib/$multiarch/pkgconfig"; then
    fail "the package's files name the build or source tree"
  fi
  build_examples "$root" "$WORK/deb-examples" "lib/$multiarch" \
    "$root/share/doc/libcoinfold-dev/examples"
  check_numbers_example "$WORK/deb-examples/amount_numbers"
  check_pkgconfig "$root/lib/$multiarch/pkgconfig" "$WORK/deb-pc"
  ;;

*)
  fail "unknown step $step"
  ;;
esac
