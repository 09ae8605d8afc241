// Linked with every object of every logic library: the link fails when logic code calls a
// form, a widget or anything else outside the logic libraries and Qt Core.
int main() { return 0; }
