Sehr geehrte Damen und Herren,
