#!/usr/bin/env bash
# The roll-out playbook of examples/ansible against simulated drives: tarvo is
# a packed copy of tarvo-sim, started as "tarvo-sim cli --drives FILE --", on
# localhost with the local connection and no restart. Three runs: a drive to
# update (green, with the restart the package asks for noted), a machine
# with nothing to update, and a failing update that stops the roll-out. Then
# ansible-lint, where it is installed.
#
#   tests/ansible/playbook_test.sh TARVO_SIM TARVO_PACK EXAMPLES_DIR
set -euo pipefail
sim="$1"
pack="$2"
examples="$3"

if ! command -v ansible-playbook >/dev/null; then
  echo "ansible-playbook is not installed (Debian package ansible-core): skipped"
  exit 77
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

fail() {
  echo "ansible playbook test: $*" >&2
  exit 1
}

"$sim" make-image --revision B1ZZ --size 65536 "$work/fw.bin" >/dev/null
cat >"$work/package.json" <<'JSON'
{"title": "Flash Program for ORVA CD-RW  QMZ418T", "model": "ORVA CD-RW  QMZ418T",
 "settings": {"VISUAL_STYLE": "0", "LANGUAGE": "0", "N2OMESSAGE": "1", "CHKDISC": "1",
              "BOOTCODE": "0", "REBOOT": "1", "AUTOMODE": "0", "CLOSEAP": "0", "WARNING": "1"},
 "images": [{"file": "fw.bin", "new_fw": "B1ZZ",
             "rules": [{"low": "B100", "high": "B1ZZ", "vendor": "ORVA    ",
                        "product": "CD-RW  QMZ418T  "}]}]}
JSON
"$pack" write "$sim" "$work/package.json" "$work/tarvo-sim" >/dev/null
cat >"$work/to-update.json" <<'JSON'
{"drives": [{"root": "E:\\", "revision": "B100"},
            {"root": "F:\\", "vendor": "LITEWAVE", "product": "DVDRW LW-5S", "revision": "1.02"}]}
JSON
cat >"$work/current.json" <<'JSON'
{"drives": [{"root": "E:\\", "revision": "B1ZZ"}]}
JSON
cat >"$work/failing.json" <<'JSON'
{"drives": [{"root": "E:\\", "revision": "B100", "faults": {"reject_commit": true}}]}
JSON

export ANSIBLE_ROLES_PATH="$examples/roles"
export ANSIBLE_LOCAL_TEMP="$work/ansible-local"
export ANSIBLE_REMOTE_TEMP="$work/ansible-remote"
export ANSIBLE_RETRY_FILES_ENABLED=false
export ANSIBLE_NOCOLOR=1
export ANSIBLE_FORCE_COLOR=0
export ANSIBLE_STDOUT_CALLBACK=default
export ANSIBLE_PYTHON_INTERPRETER=auto_silent

# Runs the playbook with the simulator over a drives file; the output in
# $work/out.txt, the status returned.
play() {
  local drives="$1"
  local command
  command="[\"$work/tarvo-sim\", \"cli\", \"--drives\", \"$work/$drives\", \"--\"]"
  set +e
  ansible-playbook -i localhost, -c local "$examples/update-drives.yml" \
    -e "{\"tarvo_command\": $command, \"tarvo_become\": false, \"tarvo_reboot\": false}" \
    >"$work/out.txt" 2>&1
  local status=$?
  set -e
  cat "$work/out.txt"
  return $status
}

echo "== a drive to update"
play to-update.json || fail "the roll-out did not run green"
grep -q 'E: B100 -> B1ZZ: updated' "$work/out.txt" || fail "no updated drive in the output"
grep -q 'E: updated; restart required' "$work/out.txt" || fail "no summary with the restart"
grep -q 'localhost *: ok=[0-9]* *changed=1 .*failed=0' "$work/out.txt" \
  || fail "the update was not reported as a change"

echo "== nothing to update"
play current.json || fail "a machine with nothing to update failed"
grep -q 'nothing to update: 1 drive(s) listed' "$work/out.txt" || fail "no summary"
grep -q 'Update the drives' "$work/out.txt" && fail "a current machine was updated"

echo "== a failing update stops the roll-out"
if play failing.json; then fail "a failed update passed"; fi
grep -q 'E: B100 -> B100: failed committing' "$work/out.txt" || fail "no failed outcome shown"
grep -q 'tarvo --update ended with status 1' "$work/out.txt" || fail "the failure was not said"

if command -v ansible-lint >/dev/null; then
  echo "== ansible-lint"
  (cd "$examples" && ansible-lint --offline -q update-drives.yml roles/tarvo) \
    || fail "ansible-lint found problems"
else
  echo "ansible-lint is not installed: not linted"
fi
echo "ansible playbook test: passed"
