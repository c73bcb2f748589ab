// Writes the airport file the programs load (AIRPORTS.DAT) from the airport text that
// make_airports.py made: make_airport_file airports.tsv AIRPORTS.DAT. A text with a line that
// does not fit stops the build with the line's number.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "geo/airport_table.h"
#include "geo/airport_text.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_airport_file AIRPORT-TEXT AIRPORT-FILE\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "make_airport_file: %s: cannot be read\n", argv[1]);
    return 1;
  }
  const std::string text(std::istreambuf_iterator<char>(in), {});
  std::string problem;
  const std::string file = wb::geo::airportFileOfText(text, problem);
  if (!problem.empty()) {
    std::fprintf(stderr, "make_airport_file: %s: %s\n", argv[1], problem.c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << file;
  out.close();
  // What the programs will load, loaded as they will.
  const wb::geo::AirportTable table = wb::geo::AirportTable::read(argv[2]);
  if (!out || !table.problem().empty()) {
    std::fprintf(stderr, "make_airport_file: %s: %s\n", argv[2],
                 table.problem().empty() ? "cannot be written" : table.problem().c_str());
    return 1;
  }
  return 0;
}
