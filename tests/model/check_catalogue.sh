#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Every German text the sources mark with tr() or tr_noop() has a translation in every language
# of po/LINGUAS: xgettext collects the marked texts, msgcmp names each one a file lacks (an
# untranslated or fuzzy entry counts as lacking). Also checks each file's form with msgfmt.
set -eu
export LC_ALL=C.UTF-8
root=$1
cd "$root"
sources=$(find src -name '*.cpp' -o -name '*.h' | sort)
template=$(mktemp --suffix=.pot)
trap 'rm -f "$template"' EXIT
# shellcheck disable=SC2086
xgettext --language=C++ --from-code=UTF-8 --keyword= --keyword=tr --keyword=tr_noop --keyword=trn:1,2 \
  --no-wrap -o "$template" $sources
status=0
for code in $(sed 's/#.*//' po/LINGUAS); do
  msgfmt --check-format --check-domain -o /dev/null "po/$code.po" || status=1
  msgcmp "po/$code.po" "$template" || status=1
done
exit $status
