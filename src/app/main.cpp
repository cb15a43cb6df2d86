#include <cstdio>

int main() {
  std::puts("kalderino: the window is not built yet.");
  return 1;
}
