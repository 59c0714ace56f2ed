# Checks shared by .ci/run and the stages; sourced, from the repository root.

# The version, set once in project() in CMakeLists.txt. Fails when there is none.
projectVersion() {
  local version
  version=$(sed -n 's/^project(trb2asc VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  [ -n "$version" ] || { echo "no version in CMakeLists.txt" >&2; return 1; }
  echo "$version"
}

# Succeeds when PROGRAM is a static executable that holds nothing of glibc; otherwise
# says why on standard error and fails.
isStaticWithoutGlibc() {
  local program=$1
  if readelf -l "$program" | grep -q INTERP; then
    echo "$program is dynamically linked" >&2
    return 1
  fi
  # glibc's start files leave an ABI note and its tunables name; musl has neither.
  if readelf -n "$program" | grep -q NT_GNU_ABI_TAG || grep -qa GLIBC_ "$program"; then
    echo "$program carries glibc" >&2
    return 1
  fi
}

# Succeeds when PROGRAM is a static executable (no program interpreter, no dynamic
# section: not a position-independent one either); otherwise says why and fails.
isStatic() {
  local program=$1
  if readelf -l "$program" | grep -q INTERP || ! readelf -d "$program" | grep -q 'no dynamic section'; then
    echo "$program is not a static executable" >&2
    return 1
  fi
}

# Fails unless FILE (README.md or a page of docs/) shows COMMAND as an indented line of
# its own, exactly: CI runs the commands the documents give, so a document that says
# something else would go unnoticed.
showsCommand() {
  grep -qxF "    $2" "$1" || { echo "$1 does not show: $2" >&2; return 1; }
}
