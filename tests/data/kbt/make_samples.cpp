// Writes the sample report templates into a folder:
//   kbo_make_kbt_samples tests/data/kbt
#include "model/kboModelInit.h"
#include "tests/data/kbt/kbt_samples.h"
#include "tests/data/sample_generator.h"

int main(int argc, char** argv) {
  return RunSampleGenerator(argc, argv, kbo::InitModel, kbo::DoneModel, WriteKbtSamples);
}
