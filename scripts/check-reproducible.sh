#!/usr/bin/env bash
# Builds the release of one commit (HEAD, or the one given) twice, in two
# fresh clones in different folders, one after the other, with different
# time zones and umasks, and compares every file of the two releases byte for
# byte: the DLLs, the programs, the texts, the archive and its checksums.
#
#   bash scripts/check-reproducible.sh [COMMIT]
#
# Commit first: the clones hold what is committed, not the work tree.
# SPECTRAVELLE_KEEP_BUILDS=1 keeps the two clones (their paths are printed).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
commit="$(git -C "$root" rev-parse --verify "${1:-HEAD}^{commit}")"

bash "$root/scripts/install-deps.sh"

work="$(mktemp -d "${TMPDIR:-/tmp}/spectravelle-reproduce.XXXXXX")"
if [ -z "${SPECTRAVELLE_KEEP_BUILDS:-}" ]; then
  trap 'rm -rf "$work"' EXIT
fi

# Two folders of different names and depths: a build path that reached a file
# would differ between them.
clones=("$work/a/Spectravelle" "$work/second/build-here/sv")
zones=(UTC Asia/Tokyo)
masks=(022 077)
for i in 0 1; do
  clone="${clones[$i]}"
  mkdir -p "$(dirname "$clone")"
  git clone -q --no-checkout "$root" "$clone"
  git -C "$clone" checkout -q --detach "$commit"
  echo "== build $((i + 1)) of $commit in $clone (TZ=${zones[$i]}, umask ${masks[$i]}) at $(date -u +%H:%M:%S)"
  if ! (cd "$clone" && umask "${masks[$i]}" && env -u SOURCE_DATE_EPOCH TZ="${zones[$i]}" \
        bash scripts/package.sh "$clone/dist" >"$work/build-$i.log" 2>&1); then
    tail -n 30 "$work/build-$i.log" >&2
    echo "check-reproducible: build $((i + 1)) failed (its log: $work/build-$i.log)" >&2
    trap - EXIT
    exit 1
  fi
  # Whole seconds apart at least, so that a time stamp taken at build time
  # would differ.
  sleep 2
done

first="${clones[0]}/dist"
second="${clones[1]}/dist"
list_first="$(cd "$first" && find . -type f | LC_ALL=C sort)"
list_second="$(cd "$second" && find . -type f | LC_ALL=C sort)"
if [ "$list_first" != "$list_second" ]; then
  echo "check-reproducible: the two releases hold different files:" >&2
  diff <(echo "$list_first") <(echo "$list_second") >&2 || true
  exit 1
fi
status=0
count=0
while read -r file; do
  count=$((count + 1))
  if ! cmp -s "$first/$file" "$second/$file"; then
    status=1
    echo "differs: ${file#./} ($(cmp -l "$first/$file" "$second/$file" 2>/dev/null | wc -l) bytes, the first at byte $(cmp "$first/$file" "$second/$file" | sed -n 's/.* byte \([0-9]*\).*/\1/p'))"
  fi
done <<<"$list_first"
if [ "$status" -ne 0 ]; then
  echo "check-reproducible: the two builds of $commit differ" >&2
  exit 1
fi
echo "reproducible: both builds of $commit give the same $count files, byte for byte:"
sed 's/^/  /' "$first/SHA256SUMS"
