# scripts/sanitizers/options.sh: sourced by test.sh and scripts/soak.sh. `sanitizer_options KIND
# DIR [LOGDIR]` exports the sanitizers' settings for a build of MERVOK_SANITIZE=KIND (address or
# thread): the suppressions of this folder joined into one file per sanitizer in DIR (a runtime
# reads only one), and with LOGDIR the reports written to files there instead of standard error.
# Suppressions are for third-party libraries only, one file per library, each line saying why.
sanitizer_options() {
  local kind=$1 dir=$2 logdir=${3:-} here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  mkdir -p "$dir"
  cat "$here"/tsan/*.supp >"$dir/tsan.supp"
  cat "$here"/lsan/*.supp >"$dir/lsan.supp"
  # Tests stop at the first undefined behaviour (their failure is the report); a logged run goes on
  # and is judged by the files it leaves.
  local log_asan="" log_ubsan="" log_tsan="" halt=1
  if [ -n "$logdir" ]; then
    mkdir -p "$logdir"
    halt=0
    log_asan=":log_path=$logdir/asan" log_ubsan=":log_path=$logdir/ubsan" log_tsan=":log_path=$logdir/tsan"
  fi
  case "$kind" in
  address)
    # The quarantine is kept small so that memory measured over a long run levels off soon.
    export ASAN_OPTIONS="detect_leaks=1:quarantine_size_mb=64:abort_on_error=0$log_asan"
    export LSAN_OPTIONS="suppressions=$dir/lsan.supp"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=$halt$log_ubsan"
    ;;
  thread)
    export TSAN_OPTIONS="suppressions=$dir/tsan.supp:second_deadlock_stack=1:history_size=4$log_tsan"
    ;;
  *)
    echo "sanitizer_options: KIND is address or thread" >&2
    return 2
    ;;
  esac
}
