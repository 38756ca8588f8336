#!/bin/sh
# Draws the birthday wizard's side picture, src/tasks/images/hand.jpg: a raised open hand waving among confetti.
# Run again after changing it (needs ImageMagick); the build uses the committed picture.
set -eu
out="$(dirname "$0")/../src/tasks/images/hand.jpg"
skin='#f2c49b'
edge='#b77b52'
convert -size 100x190 gradient:'#fff6e0'-'#ffd9a8' \
    -fill '#e94f4f' -draw 'circle 18,22 22,22' \
    -fill '#3f8fd6' -draw 'circle 80,16 83,16' \
    -fill '#48b562' -draw 'circle 86,58 89,58' \
    -fill '#f0b400' -draw 'circle 12,70 15,70' \
    -fill '#a05ad0' -draw 'circle 50,12 52,12' \
    -fill '#e94f4f' -draw 'rectangle 70,36 74,40' \
    -fill '#3f8fd6' -draw 'rectangle 28,44 31,48' \
    -stroke "$edge" -strokewidth 2 -fill "$skin" \
    -draw 'roundrectangle 22,58 34,112 6,6' \
    -draw 'roundrectangle 36,44 48,110 6,6' \
    -draw 'roundrectangle 50,40 62,110 6,6' \
    -draw 'roundrectangle 64,48 76,112 6,6' \
    -draw 'push graphic-context translate 28,128 rotate -38 roundrectangle -7,-36 6,6 6,6 pop graphic-context' \
    -draw 'roundrectangle 22,96 78,150 14,14' \
    -stroke none -draw 'push graphic-context translate 28,128 rotate -38 rectangle -5,-8 4,4 pop graphic-context' \
    -stroke none -draw 'rectangle 24,100 76,112' \
    -stroke "$edge" -strokewidth 2 -fill "$skin" \
    -draw 'roundrectangle 34,146 66,178 4,4' \
    -stroke none -fill "$skin" -draw 'rectangle 36,140 64,150' \
    -fill '#3f8fd6' -draw 'roundrectangle 30,166 70,186 3,3' \
    -quality 90 "$out"
