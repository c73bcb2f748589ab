// The report writer's readers on arbitrary bytes. The first byte picks the reader: 0 the control
// file, 1 the database definition, 2 a report definition bound to the log's declaration as its
// header stores it, 3 a data file header read as a declaration.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/store/data_header.h"
#include "store/flights.h"
#include "tablix/bound_report.h"
#include "tablix/control_file.h"
#include "tablix/database_def.h"
#include "tablix/report_def.h"
#include "tablix/stored_declaration.h"

using namespace wb::tablix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0: {
      ControlFile out;
      readControlFile(text, "SPECS.ARF", out);
      break;
    }
    case 1: {
      std::vector<DatabaseFile> out;
      readDatabaseDefinition(text, "DBS00001.DEF", out);
      break;
    }
    case 2: {
      static const std::vector<uint8_t> header = wb::store::encodeHeader(wb::decl::FLIGHTS_DECL);
      std::string error;
      static const auto flights = StoredDeclaration::decode(header, "FLIGHTS.DAT", error);
      ReportDef def;
      if (readReportDefinition(text, "RPT.DEF", def)) break;
      BoundReport bound;
      const std::map<std::string, std::string> values{{"SELECTED", "AA"}};
      if (bindReport(def, *flights, values, "RPT.DEF", bound)) break;
      std::vector<uint8_t> record(wb::decl::FLIGHTS_DECL.recordLength, 'A');
      bound.passes(record.data());
      for (const Column& c : bound.columns) c.value.value(record.data());
      break;
    }
    default: {
      std::string error;
      const auto d = StoredDeclaration::decode({data + 1, size - 1}, "X.DAT", error);
      if (d) d->fieldIndex("X:Y");
      break;
    }
  }
  return 0;
}
