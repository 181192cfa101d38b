#!/usr/bin/env bash
# The printed listing beside the CSV report, warm cache, in paired rounds (medians):
# `quillfen --pdf FILE L R` and `quillfen --csv /dev/null L R` on the same pair, with the
# page count of the PDF, the time per page of the print beyond the comparison (the --pdf
# time less the --csv time, over the pages) and the peak memory of both. Run by
# scripts/bench (BUILD_DIR, DATA_DIR, BENCH_SIZES, BENCH_RUN). Exits 1 when the time per
# page grows with the listing, the print's memory grows with its pages, or a command fails.
# The print's memory is its peak beyond the CSV's: the printer, the fonts and the PDF
# writer; its growth from the smallest listing to the largest is given per extra page.
set -euo pipefail

quillfen="$BUILD_DIR/src/app/quillfen"
export TZ="${BENCH_TZ:-Europe/Berlin}"
export LC_ALL=C.UTF-8 # A4, the same pages on every machine
out="$DATA_DIR/listing.pdf"

# Targets: the time per page of the largest listing at most this many times that of the
# smallest; the print's memory at most this many KiB larger per extra page.
max_page_time_growth=1.5
max_kib_per_page=2

source "$(dirname "$0")/paired.bash"

rounds_for() {
    if (($1 >= 1000000)); then echo 2; elif (($1 >= 100000)); then echo 3; else echo 5; fi
}

status=0
first_page_ms="" first_pages="" first_extra=""
printf '%-10s %6s %7s %9s %9s %9s %9s %9s %10s %9s  %s\n' "files/side" "rounds" "pages" \
    "pdf" "csv" "ms/page" "pdf MiB" "csv MiB" "print MiB" "KiB/page" "pdf/csv"
for n in $BENCH_SIZES; do
    dir="$DATA_DIR/pairs/$n"
    rounds=$(rounds_for "$n")
    paired "$rounds" /dev/null --warm -- "$quillfen" --pdf "$out" "$dir/left" "$dir/right" \
        --vs "$quillfen" --csv /dev/null "$dir/left" "$dir/right"
    p_s=$(run_field 1 1) p_kib=$(run_field 1 4) p_status=$(run_field 1 7)
    c_s=$(run_field 2 1) c_kib=$(run_field 2 4) c_status=$(run_field 2 7)
    if ((p_status > 1 || c_status > 1)); then
        echo "a command failed at $n files (pdf $p_status, csv $c_status)" >&2
        status=1
        continue
    fi
    pages=$(pdfinfo "$out" | awk '/^Pages:/ { print $2 }')
    extra_kib=$((p_kib - c_kib))
    page_ms=$(awk -v p="$p_s" -v c="$c_s" -v pages="$pages" \
        'BEGIN { printf "%.4f", (p - c) * 1000 / pages }')
    missed="" kib_page="-"
    if [[ -z "$first_page_ms" ]]; then
        first_page_ms=$page_ms first_pages=$pages first_extra=$extra_kib
    else
        kib_page=$(awk -v e="$extra_kib" -v f="$first_extra" -v p="$pages" -v fp="$first_pages" \
            'BEGIN { printf "%.2f", (e - f) / (p - fp) }')
        if awk -v a="$page_ms" -v b="$first_page_ms" -v m="$max_page_time_growth" \
            'BEGIN { exit !(a > b * m) }'; then
            missed="$missed ms/page"
        fi
        if awk -v k="$kib_page" -v m="$max_kib_per_page" 'BEGIN { exit !(k > m) }'; then
            missed="$missed KiB/page"
        fi
    fi
    awk -v n="$n" -v rounds="$rounds" -v pages="$pages" -v p="$p_s" -v c="$c_s" -v ms="$page_ms" \
        -v pk="$p_kib" -v ck="$c_kib" -v ek="$extra_kib" -v kp="$kib_page" -v missed="$missed" \
        -v ratio="$(ratio_text 1 2)" 'BEGIN {
            printf "%-10s %6d %7d %8.3fs %8.3fs %9.2f %9.1f %9.1f %10.1f %9s  %s  %s\n", n, rounds,
                pages, p, c, ms, pk / 1024, ck / 1024, ek / 1024, kp, ratio,
                (missed == "" ? "ok" : "MISSED:" missed) }'
    [[ -z "$missed" ]] || status=1
done
rm -f "$out"
echo
echo "Times and peaks are medians of the rounds; pdf/csv the median of the per-round ratios."
echo "Targets: ms/page (the --pdf time beyond --csv, per page) at most" \
    "$max_page_time_growth times the smallest listing's; KiB/page (the growth of the print's" \
    "memory beyond --csv from the smallest listing, per extra page) at most $max_kib_per_page."
exit "$status"
