# scripts/soak/report.awk: the verdict and figures of a soak run (scripts/soak.sh), from the
# program's records (soak-samples.jsonl, one JSON object a line). Prints soak.json on standard
# output, writes the plot to the file `svg`, and exits 1 when the run failed.
# Variables: status (the program's exit status), seconds (the run's length), limit (the longest
# frame allowed, ms), sanitize, reports (sanitizer report files), steps (failed steps or "missing").

# The number after "key": at the top level or in "gl" (a key inside a step's text is escaped, so
# it never matches).
function num(line, key,    at) {
  if (!match(line, "[{,]\"" key "\":-?[0-9.eE+-]+")) return 0
  at = substr(line, RSTART, RLENGTH)
  sub(/^[{,]"[A-Za-z0-9]+":/, "", at)
  return at + 0
}

BEGIN {
  nkeys = split("rssKiB textures framebuffers buffers vertexArrays programs files threads", keys, " ")
  warmup = seconds >= 600 ? 300 : seconds / 2
  nfail = 0
}

NF > 0 {
  n++
  line[n] = $0
  t[n] = num($0, "t")
  for (k = 1; k <= nkeys; k++) v[n, keys[k]] = num($0, keys[k])
  fmax[n] = num($0, "frameMaxMs")
  fmed[n] = num($0, "frameMedianMs")
  round[n] = num($0, "round")
  if (round[n] > rounds) rounds = round[n]
  if (num($0, "loadingMaxMs") > loadingMax) loadingMax = num($0, "loadingMaxMs")
  if ($0 ~ /"runFrames":/) {
    runFrames = num($0, "runFrames"); runMedian = num($0, "runFrameMedianMs")
    runP99 = num($0, "runFrameP99Ms"); runMax = num($0, "runFrameMaxMs"); runOver = num($0, "runFramesOver50ms")
  }
}

function fail(text) { failure[++nfail] = text }
function q(text) { gsub(/\\/, "\\\\", text); gsub(/"/, "\\\"", text); return "\"" text "\"" }

END {
  if (status == 124 || status == 137) fail("the program did not end within 5 minutes of its time: it hung")
  else if (status > 128) fail("the program crashed (signal " status - 128 ")")
  else if (status != 0) fail("the program exited with status " status)
  if (reports > 0) fail(reports " sanitizer report file(s) in sanitizer/")
  if (steps == "missing") fail("the program wrote no report (run/report.json)")
  else if (steps > 0) fail(steps " failed step(s) in run/report.json")
  if (n < 2) fail("fewer than two records: the show did not play")
  else {
    if (num(line[n], "oscReceived") == 0) fail("no OSC message from outside arrived")
    if (num(line[n], "artNetReceived") == 0) fail("no Art-Net frame from outside arrived")
  }

  for (i = 1; i <= n; i++)
    if (fmax[i] > limit) fail(sprintf("a frame of %.0f ms in the 30 s before %.0f s (limit %d ms)", fmax[i], t[i], limit))

  # Growth after the warm-up over the highest figure of the warm-up. The warm-up lasts at least
  # until a record made during the script's second round: the first round makes what later ones
  # reuse. The record made before the show opened (round 0) is no measure of the show.
  for (i = 1; i <= n; i++)
    if (round[i] >= 2) { if (t[i] > warmup) warmup = t[i]; break }
  if (n >= 2 && rounds < 2) fail("the script never began its second round: too little was played to judge growth")
  for (k = 1; k <= nkeys; k++) { base[keys[k]] = -1; after[keys[k]] = -1 }
  for (i = 1; i <= n; i++)
    for (k = 1; k <= nkeys; k++) {
      key = keys[k]
      if (round[i] == 0) continue
      if (t[i] <= warmup) { if (v[i, key] > base[key]) base[key] = v[i, key] }
      else if (v[i, key] > after[key]) after[key] = v[i, key]
    }
  if (n >= 2 && after["rssKiB"] < 0) fail("no record after the warm-up of " warmup " s")
  slack = base["rssKiB"] * 0.05 > 16384 ? base["rssKiB"] * 0.05 : 16384
  if (after["rssKiB"] > base["rssKiB"] + slack)
    fail(sprintf("resident memory grew after the warm-up: %.1f MiB, %.1f MiB at most before", after["rssKiB"] / 1024, base["rssKiB"] / 1024))
  for (k = 2; k <= nkeys; k++) {
    key = keys[k]
    if (after[key] > base[key]) fail(key " grew after the warm-up: " after[key] ", " base[key] " at most before")
  }

  printf "{\n \"ok\": %s,\n \"failures\": [", (nfail == 0 ? "true" : "false")
  for (i = 1; i <= nfail; i++) printf "%s\n  %s", (i > 1 ? "," : ""), q(failure[i])
  printf "%s],\n", (nfail ? "\n " : "")
  printf " \"sanitize\": %s,\n \"seconds\": %d,\n \"warmupSeconds\": %d,\n \"frameLimitMs\": %d,\n \"rounds\": %d,\n", \
    q((sanitize == "" ? "none" : sanitize)), seconds, warmup, limit, rounds
  printf " \"oscReceived\": %d,\n \"artNetReceived\": %d,\n", num(line[n], "oscReceived"), num(line[n], "artNetReceived")
  printf " \"frames\": {\"count\": %d, \"medianMs\": %.2f, \"p99Ms\": %.2f, \"maxMs\": %.2f, \"over50ms\": %d, \"loadingMaxMs\": %.2f},\n", \
    runFrames, runMedian, runP99, runMax, runOver, loadingMax
  printf " \"warmupMax\": {"
  for (k = 1; k <= nkeys; k++) printf "%s\"%s\": %d", (k > 1 ? ", " : ""), keys[k], base[keys[k]]
  printf "},\n \"afterWarmupMax\": {"
  for (k = 1; k <= nkeys; k++) printf "%s\"%s\": %d", (k > 1 ? ", " : ""), keys[k], after[keys[k]]
  printf "},\n \"samples\": ["
  for (i = 1; i <= n; i++) printf "%s\n  %s", (i > 1 ? "," : ""), line[i]
  printf "\n ]\n}\n"

  plot()
  exit nfail > 0
}

# Three panels over time: resident memory; object, file and thread counts; frame times.
function plot(    W, H, left, top, ph, i, k, tmax, y, panel, series, color, lo, hi, s, key, label) {
  W = 900; ph = 180; left = 70; top = 30; H = top + 3 * (ph + 40) + 10
  tmax = n > 0 && t[n] > 0 ? t[n] : 1
  printf "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" font-family=\"sans-serif\" font-size=\"11\">\n", W, H > svg
  printf "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n" > svg
  printf "<text x=\"%d\" y=\"18\" font-size=\"14\">Soak run: %d s%s, warm-up %d s, %s</text>\n", left, seconds, \
    (sanitize == "" ? "" : " under the " sanitize " sanitizer"), warmup, (nfail ? "FAILED" : "passed") > svg
  split("#1f77b4 #d62728 #2ca02c #9467bd #8c564b #e377c2 #7f7f7f #ff7f0e", color, " ")
  for (panel = 1; panel <= 3; panel++) {
    y = top + (panel - 1) * (ph + 40) + 20
    if (panel == 1) { series = "rssKiB"; label = "resident memory (MiB)" }
    if (panel == 2) { series = "textures framebuffers buffers vertexArrays programs files threads"; label = "live objects, open files, threads" }
    if (panel == 3) { series = "frameMaxMs frameMedianMs"; label = "frame time, ms (longest and median of each 30 s)" }
    ns = split(series, s, " ")
    lo = 0; hi = 1
    for (i = 1; i <= n; i++)
      for (k = 1; k <= ns; k++) if (val(i, s[k]) > hi) hi = val(i, s[k])
    printf "<text x=\"%d\" y=\"%d\">%s</text>\n", left, y - 6, label > svg
    printf "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"none\" stroke=\"#999\"/>\n", left, y, W - left - 150, ph > svg
    printf "<text x=\"%d\" y=\"%d\" text-anchor=\"end\">%.0f</text><text x=\"%d\" y=\"%d\" text-anchor=\"end\">0</text>\n", \
      left - 4, y + 10, hi, left - 4, y + ph > svg
    printf "<line x1=\"%.1f\" y1=\"%d\" x2=\"%.1f\" y2=\"%d\" stroke=\"#bbb\" stroke-dasharray=\"4 3\"/>\n", \
      left + (W - left - 150) * warmup / tmax, y, left + (W - left - 150) * warmup / tmax, y + ph > svg
    for (k = 1; k <= ns; k++) {
      printf "<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"1.5\" points=\"", color[k] > svg
      for (i = 1; i <= n; i++)
        printf "%.1f,%.1f ", left + (W - left - 150) * t[i] / tmax, y + ph - ph * val(i, s[k]) / hi > svg
      printf "\"/>\n<text x=\"%d\" y=\"%d\" fill=\"%s\">%s</text>\n", W - 140, y + 12 + 14 * (k - 1), color[k], s[k] > svg
    }
  }
  printf "<text x=\"%d\" y=\"%d\">seconds: 0 to %.0f (dashed: end of the warm-up)</text>\n</svg>\n", left, H - 6, tmax > svg
  close(svg)
}

function val(i, key) {
  if (key == "rssKiB") return v[i, key] / 1024
  if (key == "frameMaxMs") return fmax[i]
  if (key == "frameMedianMs") return fmed[i]
  return v[i, key]
}
