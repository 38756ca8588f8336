#!/bin/sh
# Draws the task wizards' pictures into src/tasks/images/: scripting.jpg (the script wizard's last two pages: script
# steps running one after another into a gear), 3startprg.jpg (the program wizard: a program's window started by a
# green start button) and 3dispmsg.jpg (the message wizard: a note and a ringing bell). Run again after changing them
# (needs ImageMagick); the build uses the committed pictures.
set -eu
images="$(dirname "$0")/../src/tasks/images"
blue='#3f6fb5'
green='#48b562'
gold='#f0b400'
goldEdge='#b8860b'

convert -size 180x44 gradient:'#eef6ff'-'#d3e6fb' \
    -stroke "$blue" -strokewidth 2 -fill '#ffffff' \
    -draw 'roundrectangle 6,10 36,34 4,4' -draw 'roundrectangle 54,10 84,34 4,4' \
    -draw 'roundrectangle 102,10 132,34 4,4' \
    -stroke none -fill '#9fb4d0' \
    -draw 'rectangle 11,17 31,19' -draw 'rectangle 11,24 26,26' \
    -draw 'rectangle 59,17 79,19' -draw 'rectangle 59,24 74,26' \
    -draw 'rectangle 107,17 127,19' -draw 'rectangle 107,24 122,26' \
    -stroke "$green" -strokewidth 3 -draw 'line 39,22 49,22' -draw 'line 87,22 97,22' -draw 'line 135,22 143,22' \
    -stroke none -fill "$green" -draw 'polygon 48,17 48,27 53,22' -draw 'polygon 96,17 96,27 101,22' \
    -fill "$gold" -stroke "$goldEdge" -strokewidth 2 \
    -draw 'push graphic-context translate 160,22 polygon 0,-15 4,-11 9,-12 10,-7 15,-4 12,0 15,4 10,7 9,12 4,11 0,15 -4,11 -9,12 -10,7 -15,4 -12,0 -15,-4 -10,-7 -9,-12 -4,-11 pop graphic-context' \
    -fill '#eef6ff' -draw 'circle 160,22 160,17' \
    -quality 90 "$images/scripting.jpg"

convert -size 100x190 gradient:'#eef6ff'-'#cfe3fb' \
    -stroke '#4a5d78' -strokewidth 2 -fill '#ffffff' -draw 'roundrectangle 8,30 92,120 4,4' \
    -stroke none -fill "$blue" -draw 'rectangle 9,31 91,44' \
    -fill '#ffffff' -draw 'rectangle 80,34 87,41' -fill '#e94f4f' -draw 'rectangle 81,35 86,40' \
    -fill '#9fb4d0' -draw 'rectangle 16,54 70,58' -draw 'rectangle 16,64 62,68' -draw 'rectangle 16,74 76,78' \
    -fill "$green" -stroke '#2f7d44' -strokewidth 2 -draw 'circle 50,150 50,124' \
    -stroke none -fill '#ffffff' -draw 'polygon 42,136 42,164 64,150' \
    -stroke '#2f7d44' -strokewidth 3 -draw 'line 50,122 50,112' -draw 'line 44,116 50,110' -draw 'line 56,116 50,110' \
    -quality 90 "$images/3startprg.jpg"

convert -size 100x190 gradient:'#fff8e6'-'#ffe2a8' \
    -stroke '#8a6a2c' -strokewidth 2 -fill '#ffffff' -draw 'roundrectangle 8,26 92,100 12,12' \
    -draw 'polygon 28,98 22,122 46,99' -stroke none -fill '#ffffff' -draw 'rectangle 29,94 44,100' \
    -fill '#c9a560' -draw 'rectangle 20,44 80,48' -draw 'rectangle 20,56 72,60' \
    -draw 'rectangle 20,68 78,72' -draw 'rectangle 20,80 56,84' \
    -stroke "$goldEdge" -strokewidth 2 -fill "$gold" \
    -draw 'path "M 50,128 C 34,128 34,146 32,160 L 28,168 L 72,168 L 68,160 C 66,146 66,128 50,128 Z"' \
    -draw 'circle 50,174 50,169' -draw 'circle 50,126 50,123' \
    -stroke '#e94f4f' -strokewidth 3 -fill none -draw 'arc 14,130 30,166 120,240' -draw 'arc 70,130 86,166 300,420' \
    -quality 90 "$images/3dispmsg.jpg"
