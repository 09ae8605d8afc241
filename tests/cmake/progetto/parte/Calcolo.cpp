// Logic code; with QV_CHIAMA_LA_FORMA it calls a function of the forms library.
int Forma();

int Calcolo()
{
#ifdef QV_CHIAMA_LA_FORMA
    return Forma() + 1;
#else
    return 1;
#endif
}
