// quillmere-sweep run --node-db: an MPI job with one writer per node. Rank 0 only hands out
// runs in batches; one rank of each node writes the results of its node's ranks to a
// database in the node's own folder; at the end rank 0 merges the node databases into the
// job's database. Each rank calls the function of its part.
//
// Resume: before handing out any run, every writer hands in the node databases it finds in
// its folder (those of a job stopped before its end) and rank 0 merges them into the job's
// database; the runs handed out are those the merged database lacks. A node database is
// removed only once it was merged, and SQLite keeps its runs whole, so a job killed at any
// moment loses only the runs under way.
#pragma once

#include <string>

#include "sweep/plan/Shard.h"
#include "sweep/schedule/MpiNodes.h"
#include "sweep/schedule/MpiWorker.h"
#include "sweep/schedule/MpiWorld.h"

namespace quillmere {

struct NodeWriterOptions {
  std::string sweepFile;
  std::string database;
  std::string nodeFolder;  // on each node
  // Set for ranks parted into pretend nodes on one machine: node N writes in nodeFolder/node-N.
  bool pretendNodes = false;
  Shard shard;
};

int handOutToNodes(const NodeWriterOptions& options, const MpiWorld& world, const MpiNodes& nodes);
int writeForNode(const NodeWriterOptions& options, const MpiWorld& world, const MpiNodes& nodes);
int runForNode(const NodeWriterOptions& options, const MpiWorld& world, const MpiNodes& nodes);

// A rank that runs runs, for any MPI job: reads the sweep file and runs what rank 0 hands it,
// sending the results where `worker` sends them. Rank 0 reports a bad sweep file.
int runHandedRuns(const std::string& sweepFile, const MpiWorker& worker);

}  // namespace quillmere
