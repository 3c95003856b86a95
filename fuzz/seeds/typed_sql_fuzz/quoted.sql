SELECT '?City?', "?Year?" FROM customers -- ?City
