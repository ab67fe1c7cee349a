#!/usr/bin/env bash
# Fails when a project source differs from what clang-format (.clang-format at the root) makes of
# it, naming each file. Only the project's own folders; build trees are skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
folders=(Libraries bench fuzz include_Z morvane platform platformd qz render system tests tools ui web)
existing=()
for folder in "${folders[@]}"; do
  if [ -d "$folder" ]; then
    existing+=("$folder")
  fi
done
mapfile -t files < <(find "${existing[@]}" -type f \
  \( -name '*.cpp' -o -name '*.c' -o -name '*.h' -o -name '*.hpp' \) | sort)
if [ "${#files[@]}" -eq 0 ]; then
  exit 0
fi
clang-format --dry-run -Werror "${files[@]}"
