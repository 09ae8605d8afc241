// A function of the forms library.
int Forma() { return 0; }
