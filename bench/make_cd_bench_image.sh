#!/usr/bin/env bash
# Builds the synthetic CD image of about 600 MB that bench_chd_decode reads: one data track
# (an ISO9660 volume of mixed files) and ten audio tracks of tones and noise, compressed by
# chdman with its default CD codecs. Usage: bench/make_cd_bench_image.sh [folder] (default
# /tmp/velostep-bench). The image is never part of the repository.
set -euo pipefail
out=${1:-/tmp/velostep-bench}
mkdir -p "$out/tree"
cd "$out"

# Data: compressible text and incompressible noise, about 60 MB.
for i in $(seq 1 6); do
  head -c 6000000 /dev/urandom > "tree/NOISE$i.BIN"
  python3 -c "import sys; sys.stdout.write(('velostep benchmark line $i with some repeating words and numbers 0123456789\\n' * 60000)[:4000000])" > "tree/TEXT$i.TXT"
done
genisoimage -quiet -V BENCH -o data.iso tree

cue="disc.cue"
echo 'FILE "data.iso" BINARY' > "$cue"
echo '  TRACK 01 MODE1/2048' >> "$cue"
echo '    INDEX 01 00:00:00' >> "$cue"
# Audio: ten tracks of 320 s each (about 56 MB apiece), chords with a little noise.
for t in $(seq 2 11); do
  f=$(printf 'track%02d.bin' "$t")
  sox -n -L -r 44100 -c 2 -b 16 -e signed -t raw "$f" synth 320 sine $((200 + t * 30)) sine $((300 + t * 45)) \
      pinknoise vol 0.4
  printf 'FILE "%s" BINARY\n  TRACK %02d AUDIO\n    INDEX 01 00:00:00\n' "$f" "$t" >> "$cue"
done
chdman createcd -f -np 4 -i "$cue" -o bench.chd
ls -l bench.chd
