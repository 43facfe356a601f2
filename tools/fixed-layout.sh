# Sourced at the top of a script that runs Windows programs: runs the script again with address-space
# randomization off, for itself and everything it starts. Wine maps the shared user data at a fixed address
# when a program starts, and with randomization a mapping now and then lands there first: the program then
# fails to start ("failed to map the shared user data", about one start in 640 here, which a test run of
# hundreds of starts meets often). Where the personality cannot be set, the script goes on as it is.
if [[ -z "${KORVANE_FIXED_LAYOUT:-}" ]]; then
  export KORVANE_FIXED_LAYOUT=1
  if setarch "$(uname -m)" -R true 2>/dev/null; then
    exec setarch "$(uname -m)" -R "$BASH" "$0" "$@"
  fi
fi
