// Writes the engine's corpus of templates and their prepared reports:
//   kbo_make_engine_samples tests/data/engine
#include "engine/kboEngineInit.h"
#include "tests/data/engine/engine_samples.h"
#include "tests/data/sample_generator.h"

int main(int argc, char** argv) {
  return RunSampleGenerator(argc, argv, kbo::InitEngine, kbo::DoneEngine, WriteEngineSamples);
}
