/*
 * Keeps one process-wide log of store problems behind a single mutex. RecordProblemOnce checks
 * against every problem ever told, so a repeat is dropped even after TakeProblems has emptied the
 * waiting list. RecordProblem checks only the waiting list, so the same failure is logged again
 * once taken. TakeProblems hands the waiting list over and leaves it empty.
 */
#include "registry/StoreProblems.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace reg::detail {

namespace {

struct ProblemLog {
  std::mutex mutex;
  std::vector<StoreProblem> waiting;
  std::vector<StoreProblem> toldOnce;
};

// A function-local static, so it is built on first use and its initialisation is thread-safe.
ProblemLog& Log() {
  static ProblemLog log;
  return log;
}

bool Same(const StoreProblem& a, const StoreProblem& b) {
  return a.kind == b.kind && a.file == b.file && a.copy == b.copy && a.detail == b.detail;
}

}  // namespace

void RecordProblemOnce(StoreProblem problem) {
  ProblemLog& log = Log();
  std::lock_guard lock(log.mutex);
  if (std::any_of(log.toldOnce.begin(), log.toldOnce.end(), [&](const auto& p) { return Same(p, problem); })) return;
  log.toldOnce.push_back(problem);
  log.waiting.push_back(std::move(problem));
}

void RecordProblem(StoreProblem problem) {
  ProblemLog& log = Log();
  std::lock_guard lock(log.mutex);
  if (std::any_of(log.waiting.begin(), log.waiting.end(), [&](const auto& p) { return Same(p, problem); })) return;
  log.waiting.push_back(std::move(problem));
}

std::vector<StoreProblem> TakeProblems() {
  ProblemLog& log = Log();
  std::lock_guard lock(log.mutex);
  return std::exchange(log.waiting, {});
}

}  // namespace reg::detail
