#include "app/runs/kegg_table.h"

#include "clients/KEGG.h"
#include "clients/core/page_source.h"

namespace metaweave {

ResultTable kegg_pathway_table(TaskContext& task,
                               const std::vector<std::pair<std::string, std::string>>& compounds,
                               std::vector<std::string>* map_ids) {
  std::vector<KEGG::Compound> asked;
  for (const auto& [compound, accession] : compounds) asked.push_back({compound, accession});
  // Ten compounds to a request, as KEGG's "get" takes them.
  const std::vector<KEGG::CompoundPathways> found = KEGG::get_pathways_kegg(asked);
  ResultTable stacked;
  stacked.columns = {std::string("Pathway"), std::string("KEGG Compound ID")};
  for (std::size_t i = 0; i < found.size(); ++i) {
    task.host.progress(60);
    // A compound KEGG could not be asked for is no "no pathway": the run names it, with the
    // request that failed.
    read_or_absorb(
        asked[i].DB_id, found[i].url,
        [&] {
          const ResultTable& table = found[i].get();
          append_rows_into(stacked, table);
          if (map_ids)
            for (std::size_t row = 0; row < table.row_count(); ++row)
              map_ids->push_back(row < found[i].map_ids.size() ? found[i].map_ids[row] : "");
        },
        [] {});
  }
  return stacked;
}

}  // namespace metaweave
