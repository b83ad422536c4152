#!/usr/bin/env bash
# Remakes the ZIP fixtures of this folder with Info-ZIP zip. The tests read every member back and
# compare it with what `unzip -p` gives.
set -euo pipefail
cd "$(dirname "$0")"
src=$(mktemp -d)
trap 'rm -rf "$src"' EXIT
rm -f stored.zip deflated.zip comment.zip stream.zip big.zip

mkdir -p "$src/docs"
python3 - "$src" <<'PY'
import os, random, sys
root = sys.argv[1]
rng = random.Random(8)
with open(os.path.join(root, "random.bin"), "wb") as f:
    f.write(bytes(rng.randrange(256) for _ in range(70000)))
with open(os.path.join(root, "docs", "Text.txt"), "w", encoding="utf-8") as f:
    for i in range(3000):
        f.write("line %d: the quick brown fox jumps over the lazy dog, 中文 %d\n" % (i, i * 7))
open(os.path.join(root, "empty.txt"), "wb").close()
with open(os.path.join(root, "名字.txt"), "w", encoding="utf-8") as f:
    f.write("unicode name\n")
PY

(cd "$src" && zip -q -X -0 "$OLDPWD/stored.zip" random.bin docs/Text.txt empty.txt 名字.txt)
(cd "$src" && zip -q -X -9 "$OLDPWD/deflated.zip" random.bin docs/Text.txt empty.txt 名字.txt)
# A 100-byte archive comment after the central directory.
cp deflated.zip comment.zip
printf '%0100d' 0 | tr 0 C | zip -q -z comment.zip
# Written from standard input to a pipe: sizes only in a data descriptor and the central
# directory, and a ZIP64 extra field in the local header that the central entry lacks.
cat "$src/docs/Text.txt" | zip -q - - | cat > stream.zip
# 136 MiB of zeros: more than the reader's 128 MiB bound.
head -c $((136 * 1024 * 1024)) /dev/zero > "$src/zeros.bin"
(cd "$src" && zip -q -X -9 "$OLDPWD/big.zip" zeros.bin)
