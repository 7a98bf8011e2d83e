#!/bin/sh
# Names every place of the code built for Windows (the library, the model and semora-batch) that
# turns a std::string into a std::filesystem::path, or a path into a std::string, by itself. On
# Windows such a conversion goes through the system's narrow code page and garbles letters outside
# ASCII: plat::PathOf and plat::PathText convert as UTF-8. The targets are built (with GCC, here)
# against a copy of libstdc++'s <bits/fs_path.h> in which the narrow conversions are deprecated,
# so that GCC reports each use where it is made, also inside the standard library's templates.
# String literals stay allowed: they are ASCII names of our own.
#
# Arguments: the targets to check (default: semora_core semora semora-batch; naming others, such
# as semora-control, builds with the GUI). Environment: SEMORA_CHECK_BUILD (default
# build-narrow-paths). Exit code 1 when a place is found.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${SEMORA_CHECK_BUILD:-$root/build-narrow-paths}
gui=OFF
[ $# -gt 0 ] && gui=ON
targets=${*:-semora_core semora semora-batch}
header=$(echo '#include <filesystem>' | g++ -std=c++20 -H -x c++ -fsyntax-only - 2>&1 |
  sed -n 's/^\.* *\(.*bits\/fs_path\.h\)$/\1/p' | head -1)
[ -n "$header" ] || { echo "libstdc++'s bits/fs_path.h not found"; exit 2; }
mkdir -p "$build/shadow/bits"

python3 - "$header" "$build/shadow/bits/fs_path.h" <<'EOF'
import sys
src = open(sys.argv[1]).read()
DEP = '[[deprecated("NARROWPATH")]] '
NARROW = "__detail::__narrow_src<_Source>"

def replace(old, new):
    global src
    if old not in src:
        sys.exit("this libstdc++'s fs_path.h differs from the one the check knows: " + old.strip())
    src = src.replace(old, new, 1)

# A source of chars that is no array (a literal is one): std::string, string_view, const char*.
anchor = "    using __source_value_t = typename __source_value_type_impl<_Source>::type;\n"
replace(anchor, anchor + """
  template<typename _Source>
    constexpr bool __narrow_src_f()
    {
      if constexpr (is_array_v<remove_cvref_t<_Source>> || !__is_path_src<_Source>) return false;
      else return is_same_v<__source_value_t<_Source>, char>;
    }
  template<typename _Source>
    inline constexpr bool __narrow_src = __narrow_src_f<_Source>();
""")

def split(signature, condition):
    # The member template twice: as it is for other sources, deprecated for narrow ones.
    global src
    i = src.index(signature)
    start = src.rindex("    template<", 0, i)
    end = min(e for e in (src.find("\n\n", i), src.find("\n    template", i), src.find("\n    //", i)) if e >= 0) + 1
    block = src[start:end]
    head = block.index(">\n", block.index("template<")) + 2
    plain = block[:head] + "      requires (!(%s))\n" % condition + block[head:]
    narrow = block[:head] + "      requires (%s)\n      %s" % (condition, DEP) + block[head:].lstrip()
    src = src[:start] + plain + narrow + src[end:]

for signature in ("      path(_Source const& __source, format = auto_format)",
                  "      operator=(_Source const& __source)", "      assign(_Source const& __source)",
                  "      operator/=(_Source const& __source)", "      append(_Source const& __source)",
                  "      operator+=(_Source const& __x) { return concat(__x); }", "      concat(_Source const& __x)"):
    split(signature, NARROW)
split("      path(_InputIterator __first, _InputIterator __last, format = auto_format)",
      "is_same_v<typename iterator_traits<_InputIterator>::value_type, char>")
split("      operator<<(std::basic_ostream<_CharT, _Traits>& __os, const path& __p)", "is_same_v<_CharT, char>")
for member in ("path(string_type&& __source, format = auto_format)", "path& operator=(string_type&& __source);",
               "path& assign(string_type&& __source);", "path& operator+=(const string_type& __x);",
               "path& operator+=(const value_type* __x);", "path& operator+=(basic_string_view<value_type> __x);",
               "std::string    string() const;", "std::string    generic_string() const;"):
    replace("    " + member, "    " + DEP + member)
open(sys.argv[2], "w").write(src)
EOF

cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DSEMORA_GUI=$gui -DSEMORA_TESTS=OFF -DSEMORA_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-I$build/shadow -O0 -g0 -Wsystem-headers" >/dev/null
# Every source again, so that no warning is lost to an earlier build.
cmake --build "$build" --target clean >/dev/null
# shellcheck disable=SC2086
cmake --build "$build" -j"$(nproc)" --target $targets -- -k >"$build/log.txt" 2>&1 || true

python3 - "$root" "$build/log.txt" <<'EOF'
import re, sys
root, log = sys.argv[1] + "/", sys.argv[2]
# PathOf itself makes the path from the bytes on POSIX.
allowed = {"textio/PlatformPosix.cpp"}
place = re.compile(r"^(/[^:]+):(\d+):\d+: +(required from here|warning: .*|error: .*)")
sites, errors, pending = set(), [], None
for line in open(log, errors="replace"):
    m = place.match(line)
    if not m:
        continue
    name, row, what = m.group(1), int(m.group(2)), m.group(3)
    ours = name.startswith(root) and "/shadow/" not in name
    if what == "required from here":
        pending = (name[len(root):], row) if ours else pending
        continue
    if what.startswith("error"):
        errors.append(line.rstrip())
    elif "NARROWPATH" not in what:
        pass
    elif ours:
        sites.add((name[len(root):], row))
    elif pending:
        sites.add(pending)  # a conversion inside a template of the standard library
    pending = None
sites = sorted(s for s in sites if s[0] not in allowed)
for name, row in sites:
    text = open(root + name, errors="replace").read().split("\n")[row - 1].strip()
    print(f"{name}:{row}: {text}")
for e in errors:
    print(e)
if errors:
    print("the build failed: see", log)
    sys.exit(2)
print(f"{len(sites)} narrow conversion(s) of paths")
sys.exit(1 if sites else 0)
EOF
