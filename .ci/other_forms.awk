# Rewrites the CSV records of `tolmerand --batch --csv` as batch lines that
# name their own input form: record i in form i mod 17 (--date, --doy,
# --ydec, --mjd, --jd, --gal, --bds, --unix, the type codes 1 to 5, then
# --sinex, --gps-seconds, --file-name with a RINEX 3 long name, and --date
# with the record's UTC and a zone Z), each holding the record's own value
# of that form; --gal and --bds fall back to --gps before their time scale
# begins. With utc=1, the record's
# UTC as a plain date line instead (for `--batch --date --utc`).
#
#   awk -F, -f .ci/other_forms.awk records.csv         > lines.txt
#   awk -F, -v utc=1 -f .ci/other_forms.awk records.csv > utc.txt
NR == 1 {
  for (i = 1; i <= NF; ++i) col[$i] = i
  next
}
function v(key) { return $(col[key]) }
function week_form(name, week_key, sow_key) {
  if (v(week_key) == "") return "--gps " v("gps_week") " " v("gps_second_of_week")
  return name " " v(week_key) " " v(sow_key)
}
{
  if (utc) {
    print v("utc")
    next
  }
  t = v("gps_time")  # YYYY-MM-DDTHH:MM:SS.fff
  year = substr(t, 1, 4)
  form = (NR - 2) % 17
  if (form == 0) print "--date " t
  else if (form == 1) printf "--doy %s-%03d%s\n", year, v("day_of_year"), substr(t, 11)
  else if (form == 2) print "--ydec " v("decimal_year")
  else if (form == 3) print "--mjd " v("mjd")
  else if (form == 4) print "--jd " v("jd")
  else if (form == 5) print week_form("--gal", "gal_week", "gal_second_of_week")
  else if (form == 6) print week_form("--bds", "bds_week", "bds_second_of_week")
  else if (form == 7) print "--unix " v("unix")
  else if (form == 8) print "1 " year " " substr(t, 6, 2) + 0 " " substr(t, 9, 2) + 0
  else if (form == 9) print "2 " year " " v("day_of_year")
  else if (form == 10) print "3 " v("decimal_year")
  else if (form == 11) print "4 " int(v("mjd"))
  else if (form == 12) print "5 " v("gps_week") " " v("gps_day_of_week")
  else if (form == 13) print "--sinex " v("sinex")
  else if (form == 14) print "--gps-seconds " v("gps_seconds")
  else if (form == 15) print "--file-name ALGO00CAN_R_" v("rinex_long_start") "_01H_30S_MO.crx.gz"
  else print "--date " v("utc") "Z"
}
