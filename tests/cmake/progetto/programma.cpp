// Links both parts and returns their sum, which is 1 in either build.
int Calcolo();
int Forma();

int main() { return Calcolo() + Forma(); }
